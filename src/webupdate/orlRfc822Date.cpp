/*
 * Parses RFC 822 date texts by fixed character positions into a UTC or local QDateTime.
 * ParseRfc822DateUtc checks the day name and reads each field at its position with Number. It
 * resolves a zone name against the Zones table and an optional numeric offset, then shifts the
 * result to UTC. ParseRfc822Date converts that result to local time.
 */
#include "webupdate/orlRfc822Date.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <array>

namespace {
struct TZone {
  const char *Name;
  int Hours; // added to the stated time to reach UTC
};
// The zone names of RFC 822, in the order they are searched.
constexpr std::array<TZone, 15> Zones{{{"UT", 0},
                                       {"GMT", 0},
                                       {"EST", 5},
                                       {"EDT", 4},
                                       {"CST", 6},
                                       {"CDT", 5},
                                       {"MST", 7},
                                       {"MDT", 6},
                                       {"PST", 8},
                                       {"PDT", 7},
                                       {"Z", 0},
                                       {"A", 1},
                                       {"M", 12},
                                       {"N", -1},
                                       {"Y", -12}}};

constexpr std::array<const char *, 7> DayNames{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<const char *, 12> MonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The decimal number made of exactly `length` digits at the 1-based position, or -1.
int Number(const QString &text, qsizetype position, qsizetype length) {
  // Out of range or any non-digit gives -1, e.g. Number("18 Jun", 1, 2) is 18.
  if (position < 1 || position - 1 + length > text.size()) return -1;
  int value = 0;
  for (qsizetype i = position - 1; i < position - 1 + length; ++i) {
    const QChar c = text.at(i);
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    value = value * 10 + (c.unicode() - '0');
  }
  return value;
}

const TZone *FindZone(const QString &name) {
  for (const TZone &zone : Zones)
    if (name == QLatin1String(zone.Name)) return &zone;
  return nullptr;
}
} // namespace

bool ParseRfc822DateUtc(const QString &text, QDateTime &utc) {
  if (!text.contains(QLatin1Char(','))) return false;
  const QString dayName = text.left(3);
  if (std::none_of(DayNames.begin(), DayNames.end(),
                   [&dayName](const char *name) { return dayName == QLatin1String(name); }))
    return false;
  // Positions below count from 1 in what follows "Ddd, ".
  const QString s = text.mid(5);

  // For "Sat, 18 Jun 2011 12:00:00 GMT", s is "18 Jun 2011 12:00:00 GMT": the day is at 1, month
  // at 4, year at 8, hour at 13, minute at 16 and seconds at 19.
  const int day = Number(s, 1, 2);
  if (day < 0) return false;
  const QString monthName = s.mid(3, 3);
  int month = 0;
  for (int i = 0; i < int(MonthNames.size()); ++i)
    if (monthName == QLatin1String(MonthNames[i])) month = i + 1;
  if (month == 0) return false;
  int w = 4;
  int year = Number(s, 8, 4);
  // A two-digit year moves every later field two places left, and w carries this: the hour then
  // starts at 11.
  if (year < 0) {
    w = 2;
    year = Number(s, 8, 2);
    if (year < 0) return false;
  }
  const int hour = Number(s, w + 9, 2);
  const int minute = Number(s, w + 12, 2);
  if (hour < 0 || minute < 0) return false;
  int second = Number(s, w + 15, 2);
  // Missing seconds count as 0.
  if (second < 0) second = 0;

  qsizetype p = w + 18;
  // The zone sits at w + 18 (22 in the example). Three letters are tried first, then two and one,
  // so "UT" followed by a sign still matches; p then moves past the name.
  const QString zone = s.mid(p - 1, 3);
  int zoneHours = 0;
  if (!zone.isEmpty() && !zone.startsWith(QLatin1Char('+')) && !zone.startsWith(QLatin1Char('-'))) {
    const TZone *match = zone.size() == 3 ? FindZone(zone) : nullptr;
    if (!match) match = FindZone(zone.left(2));
    if (!match) match = FindZone(zone.left(1));
    if (!match) return false;
    zoneHours = match->Hours;
    p += qsizetype(qstrlen(match->Name));
  }

  int offsetMinutes = 0;
  // A '+' at p makes the offset count against the stated time. "12:00:00 +0200" has no zone name,
  // so p stays 22; the sign is '+', and digits 02 and 00 give -120 minutes, so the result is 10:00
  // UTC.
  const bool plus = p <= s.size() && s.at(p - 1) == QLatin1Char('+');
  if (p + 1 < s.size()) {
    const int offsetHours = Number(s, p + 1, 2);
    const int offsetMinute = Number(s, p + 3, 2);
    if (offsetHours < 0 || offsetMinute < 0) return false;
    offsetMinutes = (offsetHours * 60 + offsetMinute) * (plus ? -1 : 1);
  }

  const QDate date(year, month, day);
  // Invalid dates such as 31 Feb answer false.
  if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second)) return false;
  utc = QDateTime(date, QTime(hour, minute, second), Qt::UTC)
            .addSecs(qint64(zoneHours) * 3600 + qint64(offsetMinutes) * 60);
  return true;
}

bool ParseRfc822Date(const QString &text, QDateTime &local) {
  QDateTime utc;
  if (!ParseRfc822DateUtc(text, utc)) return false;
  local = utc.toLocalTime();
  return true;
}
