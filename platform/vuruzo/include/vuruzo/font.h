// Fonts: the font holder every component paints with, and the framework's
// default font faces.
#pragma once

#include <windows.h>

#include "vuruzo/vuruzo_api.h"

// The default face ("Tahoma") and the Songti face ("SimSun"); the pointers
// stay valid until the next UISetFontNames.
VUZ_API const wchar_t* GetDefaultFontName();
VUZ_API const wchar_t* GetSongtiFontName();
// Replaces the faces (a null or empty name keeps that face). Faces longer
// than LF_FACESIZE - 1 characters are refused with E_INVALIDARG.
VUZ_API HRESULT UISetFontNames(const wchar_t* defaultFace, const wchar_t* songtiFace);

// One font, described by a LOGFONT and created on first use. The HFONT is the
// holder's: valid until the next SetFont or the holder's destruction.
// Defaults: the default face, height -12, weight 400.
class VUZ_API CResFontHelper {
public:
    CResFontHelper();
    CResFontHelper(const wchar_t* face, long height, long weight);
    // A copy describes the same font and creates its own HFONT.
    CResFontHelper(const CResFontHelper& other);
    CResFontHelper& operator=(const CResFontHelper& other);
    ~CResFontHelper();

    // A null or empty face keeps the current face; a face longer than
    // LF_FACESIZE - 1 characters is cut there.
    HRESULT SetFont(const wchar_t* face, long height, long weight);
    HRESULT SetFont(const wchar_t* face, long height, long weight, long escapement, BOOL italic, BOOL underline,
                    BOOL strikeOut);
    HRESULT SetLogFont(const LOGFONTW& font);
    // The font, created when first asked for; null only when GDI refuses it.
    HFONT GetFont() const;
    HRESULT GetLogFont(LOGFONTW* out) const;

private:
    void DropFont() noexcept;

    LOGFONTW m_lf{};
    mutable HFONT m_font = nullptr;
};
