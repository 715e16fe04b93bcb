// The release feed's dates: the parser's fixed positions, its zone table and the local conversion.

#include "webupdate/orlRfc822Date.h"

#include <QTimeZone>
#include <ctime>
#include <gtest/gtest.h>

namespace {
// Builds the expected instant in UTC; the seconds default to 0.
QDateTime Utc(int y, int mo, int d, int h, int mi, int s = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Sets the process's time zone for the local conversion, and puts the old one back.
class TimeZone {
public:
  // FHadOld tells an unset TZ apart from an empty one, so the destructor can restore either.
  explicit TimeZone(const char *zone) : FOld(qgetenv("TZ")), FHadOld(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zone);
    // tzset makes the C library read TZ again; without it the local conversion would keep using
    // the previous zone.
    tzset();
  }
  ~TimeZone() {
    FHadOld ? qputenv("TZ", FOld) : qunsetenv("TZ");
    tzset();
  }

private:
  QByteArray FOld;
  bool FHadOld;
};
} // namespace

TEST(Rfc822Date, ReadsTheFixedPositionsAndTheZones) {
  struct Case {
    const char *Text;
    QDateTime Utc;
  };
  // Offsets are subtracted to reach UTC: 12:00 +0200 gives 10:00 and GMT+0130 gives 10:30. EST
  // counts as -5 and PDT as -7. Letter A counts as -1, N as +1 and Y as +12, giving 13:00, 11:00
  // and 00:00. A date with no zone is read as UTC.
  const Case cases[] = {
      {"Sat, 18 Jun 2011 12:00:00 GMT", Utc(2011, 6, 18, 12, 0)},
      {"Fri, 17 Jun 2011 00:00:00 GMT", Utc(2011, 6, 17, 0, 0)},
      {"Sat, 18 Jun 2011 12:00:00 +0200", Utc(2011, 6, 18, 10, 0)},
      {"Sat, 18 Jun 2011 12:00:00 -0500", Utc(2011, 6, 18, 17, 0)},
      {"Sat, 18 Jun 2011 12:00:00 GMT+0130", Utc(2011, 6, 18, 10, 30)},
      {"Sat, 18 Jun 2011 12:00:00 EST", Utc(2011, 6, 18, 17, 0)},
      {"Sat, 18 Jun 2011 12:00:00 PDT", Utc(2011, 6, 18, 19, 0)},
      {"Sat, 18 Jun 2011 12:00:00 UT", Utc(2011, 6, 18, 12, 0)},
      {"Sat, 18 Jun 2011 12:00:00 UTC", Utc(2011, 6, 18, 12, 0)},
      {"Sat, 18 Jun 2011 12:00:00 Z", Utc(2011, 6, 18, 12, 0)},
      {"Sat, 18 Jun 2011 12:00:00 A", Utc(2011, 6, 18, 13, 0)},
      {"Sat, 18 Jun 2011 12:00:00 N", Utc(2011, 6, 18, 11, 0)},
      {"Sat, 18 Jun 2011 12:00:00 Y", Utc(2011, 6, 18, 0, 0)},
      {"Sat, 18 Jun 2011 12:00:00", Utc(2011, 6, 18, 12, 0)},
      {"Sat, 18 Jun 2011 12:34:56 GMT", Utc(2011, 6, 18, 12, 34, 56)},
      // Seconds that are not a number count as 0.
      {"Sat, 18 Jun 2011 12:00 GMT", Utc(2011, 6, 18, 12, 0)},
      {"Sat, 31 Dec 2011 23:30:00 -0100", Utc(2012, 1, 1, 0, 30)},
      // A two-digit year stands as it is, without a century.
      {"Sat, 18 Jun 11 12:00:00 GMT", Utc(11, 6, 18, 12, 0)},
  };
  for (const Case &c : cases) {
    QDateTime utc;
    EXPECT_TRUE(ParseRfc822DateUtc(QString::fromLatin1(c.Text), utc)) << c.Text;
    EXPECT_EQ(utc, c.Utc) << c.Text << " gave " << utc.toString(Qt::ISODate).toStdString();
  }
}

// These fail on a lower-case day or month name, a missing comma or day name, or a single-digit
// day. They also fail on 31 June, hour 25, minute 60, an unknown zone, a short or non-numeric
// offset, a letter in the day or hour, a broken year, year 0000, or text that is cut short.
TEST(Rfc822Date, RefusesWhatIsNotTheForm) {
  for (const char *text :
       {"", "Sat,", "18 Jun 2011 12:00:00 GMT", "Sat 18 Jun 2011 12:00:00 GMT",
        "sat, 18 Jun 2011 12:00:00 GMT", "Sun, 5 Jun 2011 12:00:00 GMT", "Sat, 18 jun 2011 12:00:00 GMT",
        "Sat, 31 Jun 2011 12:00:00 GMT", "Sat, 18 Jun 2011 25:00:00 GMT", "Sat, 18 Jun 2011 12:60:00 GMT",
        "Sat, 18 Jun 2011 12:00:00 XYZ", "Sat, 18 Jun 2011 12:00:00 +02", "Sat, 18 Jun 2011 12:00:00 +02xx",
        "Sat, 18 Jun 2011 1x:00:00 GMT", "Sat, 18 Jun 20 1 12:00:00 GMT", "Sat, 0x Jun 2011 12:00:00 GMT",
        "Sat, 18 Jun 0000 12:00:00 GMT", "Sat, 18 Jun"}) {
    QDateTime result;
    EXPECT_FALSE(ParseRfc822Date(QString::fromLatin1(text), result)) << text;
  }
}

TEST(Rfc822Date, TheLocalMomentFollowsTheTimeZone) {
  struct Case {
    const char *Zone;
    const char *Text;
    QDate LocalDate;
    int LocalHour;
  };
  // Kiritimati is UTC+14, so 12:00 UTC is 02:00 the next day. Etc/GMT+12 means UTC-12, so 00:00
  // UTC on 17 June is 12:00 on 16 June. Kolkata at +5:30 gives hour 5. In New York, 10:00 UTC
  // under daylight time (-4) is 06:00.
  const Case cases[] = {
      {"UTC", "Sat, 18 Jun 2011 12:00:00 GMT", {2011, 6, 18}, 12},
      {"Pacific/Kiritimati", "Sat, 18 Jun 2011 12:00:00 GMT", {2011, 6, 19}, 2},
      {"Etc/GMT+12", "Sat, 18 Jun 2011 12:00:00 GMT", {2011, 6, 18}, 0},
      {"Asia/Kolkata", "Fri, 17 Jun 2011 00:00:00 GMT", {2011, 6, 17}, 5},
      {"Etc/GMT+12", "Fri, 17 Jun 2011 00:00:00 GMT", {2011, 6, 16}, 12},
      {"Pacific/Kiritimati", "Fri, 17 Jun 2011 23:59:59 GMT", {2011, 6, 18}, 13},
      // New York keeps daylight saving time in June.
      {"America/New_York", "Sat, 18 Jun 2011 12:00:00 +0200", {2011, 6, 18}, 6},
  };
  for (const Case &c : cases) {
    // The zone object lives for a single iteration, so its destructor restores TZ before the next
    // case sets its own.
    const TimeZone zone(c.Zone);
    QDateTime local;
    ASSERT_TRUE(ParseRfc822Date(QString::fromLatin1(c.Text), local)) << c.Text;
    // ParseRfc822Date answers local time, unlike ParseRfc822DateUtc.
    EXPECT_EQ(local.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(local.date(), c.LocalDate) << c.Zone << " " << c.Text;
    EXPECT_EQ(local.time().hour(), c.LocalHour) << c.Zone << " " << c.Text;
  }
}
