#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class MessageDialog;
}

// The program's own modal message box for the outcome of an operation.
class MessageDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int OkResult = 1;
    static constexpr int ClosedResult = 2;

    explicit MessageDialog(QWidget *parent = nullptr);
    ~MessageDialog() override;

    // Shows text modally over the main window and waits; OkResult when OK was pressed,
    // ClosedResult when the box was closed.
    int showMessage(const QString &text);
    // Shows text over the main window, which takes no input meanwhile, and returns at once;
    // finished() tells how the box was closed.
    void present(const QString &text);

    QString text() const;

    // Esc ends the box as OK does.
    void reject() override { done(OkResult); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Sets the box's texts and size for text and places it.
    void prepare(const QString &text);
    // Sizes the box to its text, wrapped, within the screen; never below the design size.
    void fitToText();
    // Centres the box on the main window, then keeps it on the screen.
    void placeOverOwner();
    QRect screenArea() const;
    // The room the window frame takes around the box, as the main window's frame shows it.
    QSize frameAllowance() const;

    std::unique_ptr<Ui::MessageDialog> m_ui;
};
