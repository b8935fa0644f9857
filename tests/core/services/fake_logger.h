// A logger that records what it is asked to write.
#pragma once

#include <cstdarg>
#include <cwchar>
#include <string>
#include <vector>

#include "vodido/vodido.h"

namespace testsupport {

class RecordingLogger : public logger::ILogger {
public:
    struct Line {
        int level;
        std::wstring format;
        std::wstring text;  // the format applied to the arguments
    };

    const wchar_t* STDMETHODCALLTYPE GetName() override { return L"Recording"; }
    int STDMETHODCALLTYPE GetFilePath(wchar_t* buffer, int capacity) override {
        if (buffer && capacity > 0) buffer[0] = L'\0';
        return 0;
    }
    bool STDMETHODCALLTYPE Write(int level, const wchar_t* format, va_list args) override {
        wchar_t text[2048] = L"";
        _vsnwprintf(text, 2047, format, args);
        lines.push_back({level, format, text});
        return answer;
    }

    std::vector<Line> lines;
    bool answer = true;
};

}  // namespace testsupport
