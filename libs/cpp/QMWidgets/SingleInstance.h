#pragma once

#include <QObject>
#include <QStringList>

namespace QMWidgets {

// One window per session: the first launch owns a name on the session bus,
// later launches hand their paths to it instead of opening a window.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.tarvell.SingleInstance")
public:
    enum class Role {
        First,      // owns the name; later launches reach this one
        HandedOver, // a running instance took the paths
        NoBus,      // no session bus: a window of its own
        NoAnswer    // the owner of the name did not answer in time
    };

    // A running instance that does not answer within this time is taken as hung.
    static constexpr int kAnswerTimeoutMs = 2000;

    explicit SingleInstance(const QString &service, QObject *parent = nullptr);
    ~SingleInstance() override;

    Role start(const QStringList &paths);

signals:
    void openRequested(const QStringList &paths);

public slots:
    Q_SCRIPTABLE void Open(const QStringList &paths);

private:
    bool handOver(const QStringList &paths);

    QString m_strService;
    QString m_strPath;
    bool m_bOwner = false;
};

} // namespace QMWidgets
