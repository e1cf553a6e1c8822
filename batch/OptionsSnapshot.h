#pragma once

#include "ConversionOptions.h"

#include <QMutex>
#include <QObject>

#include <functional>
#include <memory>

// The window's conversion settings as a value the batch thread may read at
// any time: read on the GUI thread whenever a setting changes, handed out
// under a lock. A value written between two images takes effect at the next.
class OptionsSnapshot : public QObject
{
    Q_OBJECT
public:
    explicit OptionsSnapshot(QObject *parent = nullptr);

    // Thread-safe; stays valid after this object is gone (keeps the last value).
    std::function<ConversionOptions()> provider() const;

private slots:
    void slotRefresh();

private:
    struct Shared
    {
        QMutex mutex;
        ConversionOptions options;
    };
    std::shared_ptr<Shared> m_shared;
};
