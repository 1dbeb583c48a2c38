/*
 * Grows a heading row and a rating row in one pass over kRatingFields, so the tooltip's two rows
 * always have matching columns.
 */
#include "ui/playerratings.h"

QString ratingsToolTip(const quindle::PlayerTable &table, int entry)
{
    // Each rating centred under its heading, whichever of the two is wider.
    const QString cell = QStringLiteral("<td align=\"center\">");
    QString headings;
    QString ratings;
    for (std::size_t r = 0; r < quindle::kRatingFields.size(); ++r) {
        // Skips the name and position headings: r = 0 reads kRosterHeadings[2], "пас", and r = 12
        // reads the last, "мрл".
        headings += cell + QString::fromUtf8(kRosterHeadings[kFirstRatingColumn + r])
            + QStringLiteral("</td>");
        ratings += cell + QString::number((table.*quindle::kRatingFields[r])[entry])
            + QStringLiteral("</td>");
    }
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\"><tr>") + headings
        + QStringLiteral("</tr><tr>") + ratings + QStringLiteral("</tr></table>");
}
