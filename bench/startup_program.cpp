// The program's own start-up, step for step as its entry, with the first-shown probe.
#include "FirstPaint.h"
#include "OstrelApplication.h"
#include "uMsgBox.h"
#include "uOstrelSetting.h"
#include "uutils.h"

int main(int argc, char *argv[])
{
    FirstPaint probe;
    OstrelApplication app(argc, argv);
    TfmOstrelSetting mainForm;
    fmOstrelSetting = &mainForm;
    Utils.setMainForm(&mainForm);
    TfmMsgBox msgBox(&mainForm);
    fmMsgBox = &msgBox;
    mainForm.installEventFilter(&probe);
    mainForm.show();
    const int result = app.exec();
    fmMsgBox = nullptr;
    return result;
}
