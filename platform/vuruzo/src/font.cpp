// Font holders and the framework's default font faces.
#include <algorithm>
#include <cwchar>

#include "platform/entry_guard.h"
#include "vuruzo/font.h"

namespace {

// Holds the description of a font and turns it into a GDI handle on demand. The setters store the
// new LOGFONTW fields and drop the cached handle, and GetFont creates a handle the next time one
// is asked for. Two face names shared by the whole module sit beside this. A holder copies the
// default name while it is constructed, so a later UISetFontNames does not change holders that
// already exist.
wchar_t g_defaultFace[LF_FACESIZE] = L"Tahoma";
wchar_t g_songtiFace[LF_FACESIZE] = L"SimSun";

// Cuts a long name to fit: LF_FACESIZE is 32, so a 40-character name keeps its first 31 and the
// terminator. The face must not be null.
void CopyFace(wchar_t (&dest)[LF_FACESIZE], const wchar_t* face) {
    const size_t n = std::min<size_t>(std::wcslen(face), LF_FACESIZE - 1);
    std::wmemcpy(dest, face, n);
    dest[n] = 0;
}

}  // namespace

const wchar_t* GetDefaultFontName() { return g_defaultFace; }
const wchar_t* GetSongtiFontName() { return g_songtiFace; }

HRESULT UISetFontNames(const wchar_t* defaultFace, const wchar_t* songtiFace) {
    const bool setDefault = defaultFace && *defaultFace, setSongti = songtiFace && *songtiFace;
    // Both lengths are checked before either name is written, so a failed call changes neither.
    if ((setDefault && std::wcslen(defaultFace) >= LF_FACESIZE) || (setSongti && std::wcslen(songtiFace) >= LF_FACESIZE))
        return E_INVALIDARG;
    if (setDefault) CopyFace(g_defaultFace, defaultFace);
    if (setSongti) CopyFace(g_songtiFace, songtiFace);
    return S_OK;
}

CResFontHelper::CResFontHelper() : CResFontHelper(nullptr, -12, FW_NORMAL) {}

CResFontHelper::CResFontHelper(const wchar_t* face, long height, long weight) {
    m_lf.lfCharSet = DEFAULT_CHARSET;
    m_lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    m_lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    m_lf.lfQuality = DEFAULT_QUALITY;
    m_lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    // The default goes in first because SetFont leaves the name alone when the face is null or
    // empty.
    CopyFace(m_lf.lfFaceName, GetDefaultFontName());
    SetFont(face, height, weight);
}

// Copies the description and not the handle, since two holders of one HFONT would both delete it.
CResFontHelper::CResFontHelper(const CResFontHelper& other) : m_lf(other.m_lf) {}

CResFontHelper& CResFontHelper::operator=(const CResFontHelper& other) {
    if (this != &other) {
        DropFont();
        m_lf = other.m_lf;
    }
    return *this;
}

CResFontHelper::~CResFontHelper() { DropFont(); }

// Deletes the handle GetFont gave out, so callers must not keep one across a setter, an assignment
// or the holder's destruction.
void CResFontHelper::DropFont() noexcept {
    if (m_font) DeleteObject(m_font);
    m_font = nullptr;
}

HRESULT CResFontHelper::SetFont(const wchar_t* face, long height, long weight) {
    return SetFont(face, height, weight, 0, FALSE, FALSE, FALSE);
}

HRESULT CResFontHelper::SetFont(const wchar_t* face, long height, long weight, long escapement, BOOL italic,
                                BOOL underline, BOOL strikeOut) {
    DropFont();
    if (face && *face) CopyFace(m_lf.lfFaceName, face);
    m_lf.lfHeight = height;
    m_lf.lfWidth = 0;
    m_lf.lfWeight = weight;
    m_lf.lfEscapement = escapement;
    m_lf.lfOrientation = escapement;
    m_lf.lfItalic = italic ? TRUE : FALSE;
    m_lf.lfUnderline = underline ? TRUE : FALSE;
    m_lf.lfStrikeOut = strikeOut ? TRUE : FALSE;
    return S_OK;
}

HRESULT CResFontHelper::SetLogFont(const LOGFONTW& font) {
    DropFont();
    m_lf = font;
    // A caller may have filled all 32 characters, so the terminator is forced.
    m_lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return S_OK;
}

HFONT CResFontHelper::GetFont() const {
    // A failed creation leaves the handle null, and the next call tries again.
    if (!m_font) m_font = CreateFontIndirectW(&m_lf);
    return m_font;
}

HRESULT CResFontHelper::GetLogFont(LOGFONTW* out) const {
    if (!out) return STG_E_INVALIDPARAMETER;
    *out = m_lf;
    return S_OK;
}
