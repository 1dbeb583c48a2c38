#include "ui/playerratings.h"

QString ratingsToolTip(const quindle::PlayerTable &table, int entry)
{
    QString headings;
    QString ratings;
    for (std::size_t r = 0; r < quindle::kRatingFields.size(); ++r) {
        headings += QStringLiteral("<td>")
            + QString::fromUtf8(kRosterHeadings[kFirstRatingColumn + r]) + QStringLiteral("</td>");
        ratings += QStringLiteral("<td>")
            + QString::number((table.*quindle::kRatingFields[r])[entry]) + QStringLiteral("</td>");
    }
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\"><tr>") + headings
        + QStringLiteral("</tr><tr>") + ratings + QStringLiteral("</tr></table>");
}
