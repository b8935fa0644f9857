// Shared inside the framework: theme paths, the skin file, the skin reset and
// the image objects a reset reloads (not exported).
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

class CResImageObject;
class CUIComponent;
struct ISkinManager;

namespace vuruzo {

// Makes a manager the applied one (taking a reference, releasing the old).
void InstallSkinManager(ISkinManager* manager);

// A class-level value of a component from the applied skin: under the skin
// class the component's base keeps, when it has one and it holds the key,
// else under its registered class name. E_POINTER without a skin, E_FAIL
// when neither has the key.
HRESULT ReadComponentClassValue(CUIComponent* component, const wchar_t* key, VARIANT* out);

// The host program's folder with a trailing backslash (any path length).
std::wstring HostFolder();
// The applied skin's theme folder without a trailing backslash, or empty.
std::wstring CurrentThemeFolder();
// The theme rule of MakeAbsoluteThemePath against a given folder (empty:
// the host folder).
std::wstring ResolveThemePath(const wchar_t* path, const std::wstring& themeFolder);
std::wstring ResolveThemePath(const wchar_t* path);

// One section of a skin file: its name and its key=value lines in order.
struct SkinSection {
    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> values;
};
// Reads every section of an ini file (S_OK), or the read error.
HRESULT ReadSkinFile(const std::wstring& path, std::vector<SkinSection>* sections);

// Image objects with reload enabled, reloaded by the skin reset.
void AddReloadImage(CResImageObject* image);
void RemoveReloadImage(CResImageObject* image) noexcept;
void ReloadImages();

}  // namespace vuruzo
