#include "Program.h"

#include "OstrelApplication.h"
#include "uMsgBox.h"
#include "uOstrelSetting.h"
#include "uutils.h"

int runProgram(int &argc, char **argv, const std::function<void(QWidget &)> &beforeShow)
{
    OstrelApplication app(argc, argv);

    TfmOstrelSetting mainForm;
    fmOstrelSetting = &mainForm;
    Utils.setMainForm(&mainForm);

    TfmMsgBox msgBox(&mainForm);
    fmMsgBox = &msgBox;

    if (beforeShow)
        beforeShow(mainForm);
    mainForm.show();
    const int result = app.exec();

    fmMsgBox = nullptr;
    fmOstrelSetting = nullptr;
    return result;
}
