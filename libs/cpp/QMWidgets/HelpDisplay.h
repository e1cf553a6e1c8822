#pragma once

#include <QFrame>

namespace QMWidgets {

// Paints one help slide fitted and centred on black, sharp on high-density
// screens.
class HelpDisplay : public QFrame
{
    Q_OBJECT
public:
    explicit HelpDisplay(QWidget *parent = nullptr);

    void setPath(const QString &path);
    QString path() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_strPath;
};

} // namespace QMWidgets
