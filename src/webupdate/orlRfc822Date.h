#pragma once
// Dates of the RFC 822 form ("Sat, 18 Jun 2011 12:00:00 GMT") as release feeds give them.

#include <QDateTime>
#include <QString>

// Parses the text and answers the moment in local time. The text is read by fixed positions: a day
// name with its comma, a two-digit day, the month name, a four- or two-digit year (a two-digit year
// is taken as it stands, without a century), hours, minutes, optional seconds, and a zone name of
// the RFC's table and/or a numeric offset ("+0200"). Anything else answers false.
bool ParseRfc822Date(const QString &text, QDateTime &local);

// The same, answering the moment in UTC.
bool ParseRfc822DateUtc(const QString &text, QDateTime &utc);
