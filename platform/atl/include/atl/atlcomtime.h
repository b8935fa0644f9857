// ATL-like OLE dates: COleDateTime over the OLE Automation DATE and
// COleDateTimeSpan over a number of days.
//
// A DATE counts days from 30 December 1899 (DATE 0.0); the fraction is the
// time of day. Before that day the integer part goes negative while the
// fraction still counts forward from midnight, so -1.25 is 29 December 1899,
// 06:00. Dates are proleptic Gregorian between 1 January 100 and 31 December
// 9999; anything else is flagged invalid, as are impossible calendar values
// (31 April, 29 February of a common year, month 13, hour 24). Conversions
// round to the nearest second. The calendar arithmetic is done here exactly
// in integers, independently of the system's conversion routines.
//
// Note: <windows.h> defines a function-like macro GetCurrentTime() (an old
// alias of GetTickCount); this header removes it so that
// COleDateTime::GetCurrentTime() can be called.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cmath>

#include "atl/atlbase.h"

#ifdef GetCurrentTime
#undef GetCurrentTime
#endif

namespace ATL {

namespace datedetail {

constexpr long kMinDay = -657434;   // 1 January 100
constexpr long kMaxDay = 2958465;   // 31 December 9999
constexpr long kSecondsPerDay = 86400;

constexpr bool IsLeapYear(long y) noexcept { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int DaysInMonth(long y, int m) noexcept {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && IsLeapYear(y)) ? 29 : kDays[m - 1];
}

// Day number of a Gregorian date, counted so that 30 December 1899 is 0.
constexpr long DayFromCivil(long y, int m, int d) noexcept {
    y -= m <= 2 ? 1 : 0;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;                                      // [0, 399]
    const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;    // [0, 365]
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;              // [0, 146096]
    return era * 146097 + doe - 719468 + 25569;  // 719468: 1 Mar 0000 -> 1 Jan 1970
}

struct Civil {
    long year;
    int month;
    int day;
};

constexpr Civil CivilFromDay(long oleDay) noexcept {
    const long z = oleDay - 25569 + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// 0 = Sunday .. 6 = Saturday (day 0 was a Saturday).
constexpr int WeekdayFromDay(long oleDay) noexcept {
    const long r = (oleDay + 6) % 7;
    return static_cast<int>(r < 0 ? r + 7 : r);
}

// DATE <-> a value that grows monotonically with time (day + fraction).
inline double ToLinear(DATE dt) noexcept {
    const double day = std::trunc(dt);
    return day + std::fabs(dt - day);
}
inline DATE FromLinear(double lin) noexcept {
    const double day = std::floor(lin);
    const double frac = lin - day;
    return day >= 0 ? day + frac : day - frac;
}

}  // namespace datedetail

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    double m_span = 0.0;
    DateTimeSpanStatus m_status = valid;

    COleDateTimeSpan() noexcept = default;
    COleDateTimeSpan(double dblSpanSrc) noexcept : m_span(dblSpanSrc) {}
    COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept {
        SetDateTimeSpan(lDays, nHours, nMins, nSecs);
    }

    void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept {
        m_span = lDays + (nHours * 3600.0 + nMins * 60.0 + nSecs) / datedetail::kSecondsPerDay;
        m_status = valid;
    }
    DateTimeSpanStatus GetStatus() const noexcept { return m_status; }
    void SetStatus(DateTimeSpanStatus s) noexcept { m_status = s; }

    double GetTotalDays() const noexcept { return m_span; }
    double GetTotalHours() const noexcept { return m_span * 24; }
    double GetTotalMinutes() const noexcept { return m_span * 24 * 60; }
    double GetTotalSeconds() const noexcept { return m_span * datedetail::kSecondsPerDay; }
    // Whole days, and the hour/minute/second parts of the rest (rounded to
    // the nearest second; negative spans give negative parts).
    LONG GetDays() const noexcept { return static_cast<LONG>(TotalSeconds() / datedetail::kSecondsPerDay); }
    LONG GetHours() const noexcept { return static_cast<LONG>(TotalSeconds() % datedetail::kSecondsPerDay / 3600); }
    LONG GetMinutes() const noexcept { return static_cast<LONG>(TotalSeconds() % 3600 / 60); }
    LONG GetSeconds() const noexcept { return static_cast<LONG>(TotalSeconds() % 60); }

    operator double() const noexcept { return m_span; }

    COleDateTimeSpan operator+(const COleDateTimeSpan& o) const noexcept { return Combine(o, m_span + o.m_span); }
    COleDateTimeSpan operator-(const COleDateTimeSpan& o) const noexcept { return Combine(o, m_span - o.m_span); }
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& o) noexcept { return *this = *this + o; }
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& o) noexcept { return *this = *this - o; }
    COleDateTimeSpan operator-() const noexcept {
        COleDateTimeSpan r(-m_span);
        r.m_status = m_status;
        return r;
    }

    bool operator==(const COleDateTimeSpan& o) const noexcept { return m_status == o.m_status && m_span == o.m_span; }
    bool operator!=(const COleDateTimeSpan& o) const noexcept { return !(*this == o); }
    bool operator<(const COleDateTimeSpan& o) const noexcept { return BothValid(o) && m_span < o.m_span; }
    bool operator>(const COleDateTimeSpan& o) const noexcept { return BothValid(o) && m_span > o.m_span; }
    bool operator<=(const COleDateTimeSpan& o) const noexcept { return BothValid(o) && m_span <= o.m_span; }
    bool operator>=(const COleDateTimeSpan& o) const noexcept { return BothValid(o) && m_span >= o.m_span; }

private:
    long long TotalSeconds() const noexcept { return std::llround(m_span * datedetail::kSecondsPerDay); }
    bool BothValid(const COleDateTimeSpan& o) const noexcept { return m_status == valid && o.m_status == valid; }
    COleDateTimeSpan Combine(const COleDateTimeSpan& o, double value) const noexcept {
        COleDateTimeSpan r(value);
        if (m_status != valid || o.m_status != valid)
            r.m_status = (m_status == invalid || o.m_status == invalid) ? invalid : null;
        return r;
    }
};

class COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    DATE m_dt = 0.0;
    DateTimeStatus m_status = valid;

    // 30 December 1899, 00:00, valid.
    COleDateTime() noexcept = default;
    // Valid when the value lies within the supported range.
    COleDateTime(DATE dtSrc) noexcept { *this = dtSrc; }
    COleDateTime(const VARIANT& varSrc) noexcept { *this = varSrc; }
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept {
        SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
    }
    COleDateTime(const SYSTEMTIME& st) noexcept { *this = st; }
    COleDateTime(const FILETIME& ft) noexcept { *this = ft; }

    COleDateTime& operator=(DATE dtSrc) noexcept {
        m_dt = dtSrc;
        m_status = InRange(dtSrc) ? valid : invalid;
        return *this;
    }
    // A VT_DATE, or anything VariantChangeType turns into one; otherwise
    // invalid.
    COleDateTime& operator=(const VARIANT& varSrc) noexcept {
        if (varSrc.vt == VT_DATE) return *this = varSrc.date;
        VARIANT tmp;
        ::VariantInit(&tmp);
        if (SUCCEEDED(::VariantChangeType(&tmp, const_cast<VARIANT*>(&varSrc), 0, VT_DATE))) {
            *this = tmp.date;
        } else {
            m_dt = 0.0;
            m_status = invalid;
        }
        ::VariantClear(&tmp);
        return *this;
    }
    // Year to second of the SYSTEMTIME; milliseconds and weekday are ignored.
    COleDateTime& operator=(const SYSTEMTIME& st) noexcept {
        SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
        return *this;
    }
    // The FILETIME's calendar value as is (no time-zone conversion).
    COleDateTime& operator=(const FILETIME& ft) noexcept {
        SYSTEMTIME st;
        if (::FileTimeToSystemTime(&ft, &st)) {
            *this = st;
        } else {
            m_dt = 0.0;
            m_status = invalid;
        }
        return *this;
    }

    // The local date and time now.
    static COleDateTime GetCurrentTime() noexcept {
        SYSTEMTIME st;
        ::GetLocalTime(&st);
        return COleDateTime(st);
    }

    DateTimeStatus GetStatus() const noexcept { return m_status; }
    void SetStatus(DateTimeStatus status) noexcept { m_status = status; }
    operator DATE() const noexcept { return m_dt; }

    // Answer 0 on success; 1 (and the status invalid, DATE 0) for a value
    // outside the calendar or the supported range.
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept {
        using namespace datedetail;
        const bool ok = nYear >= 100 && nYear <= 9999 && nMonth >= 1 && nMonth <= 12 && nDay >= 1 &&
                        nDay <= DaysInMonth(nYear, nMonth) && nHour >= 0 && nHour <= 23 && nMin >= 0 &&
                        nMin <= 59 && nSec >= 0 && nSec <= 59;
        if (!ok) {
            m_dt = 0.0;
            m_status = invalid;
            return 1;
        }
        const long day = DayFromCivil(nYear, nMonth, nDay);
        const double time = (nHour * 3600.0 + nMin * 60.0 + nSec) / kSecondsPerDay;
        m_dt = day >= 0 ? day + time : day - time;
        m_status = valid;
        return 0;
    }
    int SetDate(int nYear, int nMonth, int nDay) noexcept { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
    // Time of day on 30 December 1899 (DATE 0 + time).
    int SetTime(int nHour, int nMin, int nSec) noexcept { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

    // Fills st (wDayOfWeek 0 = Sunday, milliseconds 0); false when the
    // date is not valid.
    bool GetAsSystemTime(SYSTEMTIME& st) const noexcept {
        Parts p;
        if (!Split(p)) return false;
        st.wYear = static_cast<WORD>(p.date.year);
        st.wMonth = static_cast<WORD>(p.date.month);
        st.wDay = static_cast<WORD>(p.date.day);
        st.wDayOfWeek = static_cast<WORD>(datedetail::WeekdayFromDay(p.day));
        st.wHour = static_cast<WORD>(p.seconds / 3600);
        st.wMinute = static_cast<WORD>(p.seconds % 3600 / 60);
        st.wSecond = static_cast<WORD>(p.seconds % 60);
        st.wMilliseconds = 0;
        return true;
    }

    // The getters answer -1 (error) when the date is not valid.
    int GetYear() const noexcept { return Get([](const Parts& p) { return static_cast<int>(p.date.year); }); }
    int GetMonth() const noexcept { return Get([](const Parts& p) { return p.date.month; }); }
    int GetDay() const noexcept { return Get([](const Parts& p) { return p.date.day; }); }
    int GetHour() const noexcept { return Get([](const Parts& p) { return static_cast<int>(p.seconds / 3600); }); }
    int GetMinute() const noexcept { return Get([](const Parts& p) { return static_cast<int>(p.seconds % 3600 / 60); }); }
    int GetSecond() const noexcept { return Get([](const Parts& p) { return static_cast<int>(p.seconds % 60); }); }
    // 1 = Sunday .. 7 = Saturday.
    int GetDayOfWeek() const noexcept {
        return Get([](const Parts& p) { return datedetail::WeekdayFromDay(p.day) + 1; });
    }
    // 1 = 1 January.
    int GetDayOfYear() const noexcept {
        return Get([](const Parts& p) {
            return static_cast<int>(p.day - datedetail::DayFromCivil(p.date.year, 1, 1) + 1);
        });
    }

    // Comparisons order valid dates by time. Two null dates are equal;
    // otherwise a date that is not valid equals nothing and orders nowhere.
    bool operator==(const COleDateTime& o) const noexcept {
        if (m_status == valid && o.m_status == valid) return Linear() == o.Linear();
        return m_status == null && o.m_status == null;
    }
    bool operator!=(const COleDateTime& o) const noexcept { return !(*this == o); }
    bool operator<(const COleDateTime& o) const noexcept { return BothValid(o) && Linear() < o.Linear(); }
    bool operator>(const COleDateTime& o) const noexcept { return BothValid(o) && Linear() > o.Linear(); }
    bool operator<=(const COleDateTime& o) const noexcept { return BothValid(o) && Linear() <= o.Linear(); }
    bool operator>=(const COleDateTime& o) const noexcept { return BothValid(o) && Linear() >= o.Linear(); }

    // Date +/- span; the result is invalid when either side is invalid or it
    // leaves the supported range, null when either side is null.
    COleDateTime operator+(const COleDateTimeSpan& span) const noexcept { return Shift(span, 1); }
    COleDateTime operator-(const COleDateTimeSpan& span) const noexcept { return Shift(span, -1); }
    COleDateTime& operator+=(const COleDateTimeSpan& span) noexcept { return *this = Shift(span, 1); }
    COleDateTime& operator-=(const COleDateTimeSpan& span) noexcept { return *this = Shift(span, -1); }
    COleDateTimeSpan operator-(const COleDateTime& o) const noexcept {
        COleDateTimeSpan r(Linear() - o.Linear());
        if (m_status != valid || o.m_status != valid)
            r.m_status = (m_status == null || o.m_status == null) ? COleDateTimeSpan::null : COleDateTimeSpan::invalid;
        return r;
    }

private:
    struct Parts {
        long day;          // DATE day number
        datedetail::Civil date;
        long seconds;      // since midnight
    };

    static bool InRange(DATE dt) noexcept {
        return std::isfinite(dt) && dt > datedetail::kMinDay - 1.0 && dt < datedetail::kMaxDay + 1.0;
    }
    bool Split(Parts& p) const noexcept {
        if (m_status != valid || !InRange(m_dt)) return false;
        const double day = std::trunc(m_dt);
        long seconds = static_cast<long>(std::llround(std::fabs(m_dt - day) * datedetail::kSecondsPerDay));
        long d = static_cast<long>(day);
        if (seconds >= datedetail::kSecondsPerDay) {
            seconds -= datedetail::kSecondsPerDay;
            ++d;
        }
        if (d < datedetail::kMinDay || d > datedetail::kMaxDay) return false;
        p.day = d;
        p.date = datedetail::CivilFromDay(d);
        p.seconds = seconds;
        return true;
    }
    template <class F>
    int Get(F f) const noexcept {
        Parts p;
        return Split(p) ? f(p) : error;
    }
    double Linear() const noexcept { return datedetail::ToLinear(m_dt); }
    bool BothValid(const COleDateTime& o) const noexcept { return m_status == valid && o.m_status == valid; }
    COleDateTime Shift(const COleDateTimeSpan& span, int sign) const noexcept {
        COleDateTime r;
        if (m_status == null || span.m_status == COleDateTimeSpan::null) {
            r.m_status = null;
        } else if (m_status != valid || span.m_status != COleDateTimeSpan::valid) {
            r.m_status = invalid;
        } else {
            r = datedetail::FromLinear(Linear() + sign * span.m_span);
        }
        return r;
    }
};

}  // namespace ATL

using namespace ATL;
