// Component trees from the skin's XML descriptions.
//
// A description file is UTF-8 (with or without a byte-order mark) or UTF-16
// with one. Any element can be the root; an element's name is the registered
// class name of its component (resolved as CUIHelper::CreateComponent
// resolves names), its attributes are the component's properties, and the
// elements nested in it are its children:
//
//   <Menus>
//     <Dialog ID="ID_PICKER" Width="200" Height="120" Caption="Pick one">
//       <ListBoxComponent ID="ID_LIST" Left="4" Top="4" Width="192" Height="80" Style="0x50000001"/>
//       <Button ID="IDOK" Left="120" Top="90" Width="70" Height="24" Caption="OK"/>
//     </Dialog>
//   </Menus>
//
// ID, Left, Top, Width, Height, Style, ExStyle and Caption are the fixed
// part of every component (names compared ignoring case; Style is a number,
// or numbers joined by "|"; a child without a Style is a visible, clipping
// child window). Every other attribute is a property, typed from its text:
// "-?[0-9]+" in the 32-bit range is VT_I4, "0x" and up to 8 hex digits
// VT_UI4, "true"/"false" in any case VT_BOOL, anything else VT_BSTR; a
// leading apostrophe keeps the rest as a string ("'12" is the string "12").
// Properties are resolved to their framework-wide IDs through the class's
// property map and the framework's name table (a name neither knows is
// kept by name) and applied in document order, those the class marks
// delayed once its window exists.
//
// Loading builds the whole tree or nothing: a missing file, malformed XML,
// an unknown ID or class, a bad fixed value or a component that fails to
// create leaves no component behind and gives a message naming the file,
// the line and column and the cause. Each created component gets creation
// finished (UIMSG_CREATE_FINISHED) once the whole tree exists, children
// before their parents.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <boost/intrusive_ptr.hpp>

#include <string>
#include <utility>
#include <vector>

#include "vuruzo/ui_component.h"
#include "vuruzo/ui_event.h"
#include "vuruzo/vuruzo_api.h"

namespace dazuve {
struct IXmlDocument;
}

// The full form of CUIHelper::LoadUIComponent2: S_OK with one reference in
// *out, or a failure with *out null and, when error is given, the message in
// *error (the caller frees it). The file is theme-relative (or absolute); a
// null or empty id loads the document's root element.
// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) for a missing file,
// HRESULT_FROM_WIN32(ERROR_NOT_FOUND) for an ID no element carries, the
// parser's code for malformed XML, E_FAIL for an unknown class, the
// component's own failure when it cannot be created.
VUZ_API HRESULT UILoadComponentTree(const wchar_t* file, const wchar_t* id, IUIComponent* parent,
                                    IUIEventPoint* ep, IUIComponent** out, BSTR* error);

// The message of the last load's failure ("" after a load that succeeded,
// or before any). Loads run on the UI thread.
VUZ_API HRESULT UIGetLastLoadError(BSTR* out);

// Reads an XML file (an absolute path) into a document of the core
// library: S_OK; HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when the file is
// missing; E_FAIL when it cannot be read or parsed. A null document or path:
// STG_E_INVALIDPARAMETER.
VUZ_API HRESULT FromXmlFileEx(dazuve::IXmlDocument* doc, LPCWSTR absolutePath);

inline void intrusive_ptr_add_ref(IUIEventPoint* p) { p->AddRef(); }
inline void intrusive_ptr_release(IUIEventPoint* p) { p->Release(); }

// The pages a container loads as its children when its window is created:
// each page is "file|node" (split at the first "|"; a value without one is a
// file whose root element is loaded).
class VUZ_API CChildPageLoader {
public:
    CChildPageLoader();
    ~CChildPageLoader();
    CChildPageLoader(const CChildPageLoader&) = delete;
    CChildPageLoader& operator=(const CChildPageLoader&) = delete;

    // Records a page from a string value (VT_BSTR); S_OK, E_INVALIDARG for
    // another type or an empty file name.
    HRESULT AddChildPage(VARIANT value);
    // Loads each recorded page in order under parent with ep as the sink of
    // each page's root. S_OK when all of them loaded; otherwise the first
    // failure, the other pages still being loaded. A null parent:
    // STG_E_INVALIDPARAMETER.
    HRESULT LoadChildPages(boost::intrusive_ptr<IUIComponent>& parent, boost::intrusive_ptr<IUIEventPoint>& ep);

    long GetPageCount() const { return static_cast<long>(m_pages.size()); }
    void Clear() { m_pages.clear(); }

private:
    std::vector<std::pair<std::wstring, std::wstring>> m_pages;  // file, node
};
