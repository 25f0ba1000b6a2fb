/*
 * Maps a unit's outcome to one of five kinds, and each kind to a colour and an icon. Callers take
 * the kind from kindOf() first, so that both signs agree.
 */
#include "app/provision/OutcomeLook.h"

#include <QApplication>
#include <QStyle>

namespace OutcomeLook {

Kind kindOf(std::optional<Outcome> outcome, bool working)
{
    // Work in hand comes before an earlier outcome: a failed unit being tried again shows as
    // Working, not Failed.
    if (working)
        return Kind::Working;
    if (!outcome)
        return Kind::None;
    if (Outcomes::isDone(*outcome))
        return Kind::Done;
    if (Outcomes::isFailure(*outcome))
        return Kind::Failed;
    return Kind::Passed;
}

QColor background(Kind kind)
{
    switch (kind) {
    case Kind::None:
        break;
    case Kind::Working:
        return {255, 240, 190};
    case Kind::Done:
        return {205, 240, 205};
    case Kind::Failed:
        return {255, 205, 205};
    case Kind::Passed:
        return {225, 225, 235};
    }
    // A default QColor is invalid, which callers can tell from a real colour.
    return {};
}

QIcon icon(Kind kind, const QStyle *style)
{
    // Without a widget's style at hand, the application's own gives the icons.
    if (!style)
        style = QApplication::style();
    switch (kind) {
    case Kind::None:
        break;
    case Kind::Working:
        return style->standardIcon(QStyle::SP_BrowserReload);
    case Kind::Done:
        return style->standardIcon(QStyle::SP_DialogApplyButton);
    case Kind::Failed:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case Kind::Passed:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    }
    return {};
}

} // namespace OutcomeLook
