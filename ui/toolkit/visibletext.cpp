#include "ui/toolkit/visibletext.h"

#include <optional>

namespace quindle::ui {

namespace {

// The characters that would act rather than show, and how each is shown instead; none for the
// others.
std::optional<QString> shownInstead(char16_t c)
{
    if (c < 0x20)
        return QString(QChar(char16_t(0x2400 + c)));
    if (c == 0x7F)
        return QString(QChar(char16_t(0x2421)));
    if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069))
        return QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
    return std::nullopt;
}

} // namespace

QString visibleText(const QString &text)
{
    QString shown;
    bool changed = false;
    for (qsizetype n = 0; n < text.size(); ++n) {
        const std::optional<QString> instead = shownInstead(text[n].unicode());
        if (instead && !changed) {
            shown = text.left(n);
            changed = true;
        }
        if (instead)
            shown += *instead;
        else if (changed)
            shown += text[n];
    }
    return changed ? shown : text;
}

} // namespace quindle::ui
