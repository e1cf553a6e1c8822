#include "MainPage.h"

#include "App.h"

#include <QtMath>

MainPage::MainPage(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("MainPage"));
    setMinimumWidth(420);
    auto *app = QMWidgets::App::instance();
    resize(app->value(QStringLiteral("Width"), 370).toInt(), app->value(QStringLiteral("Height"), 600).toInt());
}

MainPage::~MainPage()
{
    if (!isFullScreen()) {
        QMWidgets::App::instance()->setValue(QStringLiteral("Width"), width());
        QMWidgets::App::instance()->setValue(QStringLiteral("Height"), height());
    }
}
