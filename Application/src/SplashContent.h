#pragma once

#include <QFrame>

class QTextEdit;

// Body of the welcome page: one read-only text ("message") showing
// "./html/SplashBody.html". Purely informational; owned by the wizard frame.
class SplashContent : public QFrame
{
    Q_OBJECT

public:
    explicit SplashContent(QWidget *parent = nullptr);

private:
    QTextEdit *m_message = nullptr;
};
