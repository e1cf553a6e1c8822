#pragma once

#include <QFrame>

// The application's only window.
class MainPage : public QFrame
{
    Q_OBJECT
public:
    explicit MainPage(QWidget *parent = nullptr);
    ~MainPage() override;
};
