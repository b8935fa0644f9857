// An XML document read into memory, keeping document and attribute order.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dazuve {

struct XmlNode {
    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
    std::wstring text;
    std::vector<std::unique_ptr<XmlNode>> children;
    XmlNode* parent = nullptr;
    size_t index = 0;  // place among the parent's children
    long line = 0;
    long column = 0;
};

struct XmlParseError {
    HRESULT hr = S_OK;
    long line = 0;
    long column = 0;
    std::wstring reason;
};

// Deepest nesting accepted.
constexpr size_t kMaxXmlDepth = 256;
// Largest file accepted.
constexpr size_t kMaxXmlBytes = 16u << 20;

// Parses `bytes` (UTF-8, with or without a byte-order mark, or UTF-16 with
// one) with XmlLite. On success answers the root; on failure null, with
// `error` filled. DTDs are refused.
std::unique_ptr<XmlNode> ParseXml(const std::string& bytes, XmlParseError& error);

// A short English reason for an XmlLite error code.
std::wstring XmlErrorReason(HRESULT hr);

}  // namespace dazuve
