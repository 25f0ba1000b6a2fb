#include "OstrelApplication.h"
#include "uMsgBox.h"
#include "uOstrelSetting.h"
#include "uutils.h"

int main(int argc, char *argv[])
{
    OstrelApplication app(argc, argv);

    TfmOstrelSetting mainForm;
    fmOstrelSetting = &mainForm;
    Utils.setMainForm(&mainForm);

    TfmMsgBox msgBox(&mainForm);
    fmMsgBox = &msgBox;

    mainForm.show();
    const int result = app.exec();

    fmMsgBox = nullptr;
    return result;
}
