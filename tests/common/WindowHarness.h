#pragma once

#include "app/MainWindow.h"
#include "app/MessageDialog.h"
#include "link/SerialLine.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <memory>

// The main window with its message box, driven as an operator would: set field texts, press a
// button, read the message the operation ends with.
class WindowHarness
{
public:
    static constexpr int MessagePollMs = 20;
    // Longer than any operation: a scan, or a write with its check.
    static constexpr int OperationLimitMs = 60000;

    explicit WindowHarness(std::unique_ptr<MainWindow> window)
        : m_form(std::move(window))
    {
        // The machine's own ports never reach the port field: entering it lists none.
        m_form->setPortLister([](QString *) { return QList<SerialPortEntry>{}; });
        m_form->show();
    }

    MainWindow &form() const { return *m_form; }
    MessageDialog &box() const { return m_form->messageDialog(); }

    QComboBox *combo(const char *name) const { return m_form->findChild<QComboBox *>(name); }
    QPushButton *button(const char *name) const { return m_form->findChild<QPushButton *>(name); }

    QString text(const char *name) const
    {
        if (auto *edit = m_form->findChild<QLineEdit *>(name))
            return edit->text();
        return combo(name)->currentText();
    }
    void setText(const char *name, const QString &value) const
    {
        if (auto *edit = m_form->findChild<QLineEdit *>(name))
            edit->setText(value);
        else
            combo(name)->setEditText(value);
    }

    // Presses a button, waits until the operation it starts has ended and released its port,
    // and answers the message box it ends with; returns its text, empty when the operation
    // ended without one. whileRunning runs once while the operation runs and shows its progress.
    // whileMessage runs once while the operation's message is on screen, before OK is pressed.
    QString press(const char *name, const std::function<void()> &whileRunning = {},
                  const std::function<void()> &whileMessage = {}) const
    {
        QString message;
        bool ran = false;
        QTimer poll;
        poll.setInterval(MessagePollMs);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The operation's thread shows its first step a moment after the press.
            const auto *bar = m_form->findChild<QProgressBar *>("pbScan");
            if (!ran && whileRunning && m_form->isBusy() && bar && bar->isVisible()
                && !box().isVisible()) {
                ran = true;
                whileRunning();
            }
            if (box().isVisible()) {
                message = box().text();
                if (whileMessage)
                    whileMessage();
                box().findChild<QPushButton *>("btOk")->click();
            }
        });
        poll.start();
        QSignalSpy finished(m_form.get(), &MainWindow::operationFinished);
        button(name)->click();
        if (m_form->isBusy() && finished.isEmpty())
            finished.wait(OperationLimitMs);
        return message;
    }

    // A port is free again once another object can take it.
    static bool portFree(const QString &port)
    {
        SerialLine probe;
        return probe.open(port);
    }

private:
    std::unique_ptr<MainWindow> m_form;
};
