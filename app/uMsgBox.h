#pragma once

#include <QDialog>

namespace Ui {
class TfmMsgBox;
}

// The program's own modal message box for the outcome of an operation.
class TfmMsgBox : public QDialog
{
    Q_OBJECT

public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TfmMsgBox(QWidget *parent = nullptr);
    ~TfmMsgBox() override;

    // Shows text modally over the main window; 1 when OK was pressed, 2 when the box was closed.
    int ShowMsg(const QString &text);

    QString text() const;

    // Esc leaves the box open: only OK or the close box end it.
    void reject() override { }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();

    Ui::TfmMsgBox *ui;
};

extern TfmMsgBox *fmMsgBox;
