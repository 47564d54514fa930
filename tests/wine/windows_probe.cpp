// Asks a running Windows program what a screen reader is told, the way one
// does it: from another process, through Microsoft Active Accessibility
// (AccessibleObjectFromWindow, AccessibleChildren, get_accFocus, focus
// events). Also reads a program's window layout from outside and the
// manifest built into an executable. For the Windows program's tests under
// Wine; writes UTF-8 lines.
//
//   windows_probe names TITLE        ID, class, role and name of every
//                                    field, list, button and table
//   windows_probe cells TITLE [MAX]  the results table's name and number of
//                                    cells, then the names of its first MAX
//                                    cells, one a line (none for 0)
//   windows_probe focus TITLE        what has the focus: role, name, its
//                                    rectangle, what a hit test at its
//                                    centre finds, whether it is inside its
//                                    table or window
//   windows_probe watch TITLE SECONDS UNTIL
//                                    prints "ready", then each focus and
//                                    alert event of the window's process
//                                    ("focus" or "alert", role and name),
//                                    until one's role and name are UNTIL
//                                    ("role<TAB>name") or SECONDS pass
//   windows_probe message TITLE      the shown alert (a search that found
//                                    nothing): "alert", its name, then role
//                                    and name of each control inside it
//   windows_probe layout TITLE       the window's DPI, DPI awareness, outer
//                                    and client size, and every visible child
//                                    window's rectangle in client pixels
//   windows_probe manifest EXE       the manifest built into EXE
//
// Exit status: 0 when the question was answered, 1 when it was not (no such
// window, no table, no focus event), 2 for a usage error.
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &out[0], size, nullptr, nullptr);
    return out;
}

std::wstring Wide(const char* text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(size_t(size > 0 ? size - 1 : 0), L'\0');
    if (size > 1)
        MultiByteToWideChar(CP_UTF8, 0, text, -1, &out[0], size);
    return out;
}

void Print(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

VARIANT ChildVariant(LONG child)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = child;
    return v;
}

// An accessible object, or one of its simple elements (child > 0).
struct Element {
    IAccessible* object = nullptr;
    LONG child = CHILDID_SELF;
};

std::string Name(const Element& e)
{
    BSTR name = nullptr;
    if (e.object->get_accName(ChildVariant(e.child), &name) != S_OK || name == nullptr)
        return std::string();
    const std::string out = Utf8(std::wstring(name, SysStringLen(name)));
    SysFreeString(name);
    return out;
}

LONG Role(const Element& e)
{
    VARIANT role;
    VariantInit(&role);
    if (e.object->get_accRole(ChildVariant(e.child), &role) != S_OK || role.vt != VT_I4)
        return 0;
    return role.lVal;
}

std::string RoleText(LONG role)
{
    wchar_t text[128] = L"";
    if (GetRoleTextW(DWORD(role), text, 128) == 0)
        return "role " + std::to_string(role);
    return Utf8(text);
}

bool Location(const Element& e, RECT& rect)
{
    LONG x = 0, y = 0, w = 0, h = 0;
    if (e.object->accLocation(&x, &y, &w, &h, ChildVariant(e.child)) != S_OK)
        return false;
    rect = RECT{x, y, x + w, y + h};
    return true;
}

std::string RectText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
           std::to_string(r.bottom - r.top);
}

HWND FindTopWindow(const char* title)
{
    const std::wstring wide = Wide(title);
    // The window may still be coming up: ask for a few seconds.
    for (int tries = 0; tries < 50; ++tries) {
        if (HWND window = FindWindowW(nullptr, wide.c_str()))
            return window;
        Sleep(100);
    }
    std::fprintf(stderr, "windows_probe: no window titled %s\n", title);
    return nullptr;
}

IAccessible* ClientObject(HWND window)
{
    IAccessible* object = nullptr;
    if (AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&object)) !=
        S_OK)
        return nullptr;
    return object;
}

// The window's descendants, each with the object the system or the program
// gives a screen reader for it, in the order the windows were made: what a
// reader gets when the focus reaches one. (Wine's window objects do not lead
// from a window to its children, so the tree is walked by window.)
void ForEachControl(HWND window, const std::function<void(HWND, IAccessible*)>& visit)
{
    std::vector<HWND> controls;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    for (HWND control : controls) {
        if (IAccessible* object = ClientObject(control)) {
            visit(control, object);
            object->Release();
        }
    }
}

bool IsFieldRole(LONG role)
{
    return role == ROLE_SYSTEM_TEXT || role == ROLE_SYSTEM_COMBOBOX || role == ROLE_SYSTEM_PUSHBUTTON ||
           role == ROLE_SYSTEM_TABLE;
}

std::string ClassOf(HWND window)
{
    wchar_t name[128] = L"";
    GetClassNameW(window, name, 128);
    return Utf8(name);
}

// Every control that takes input, with its ID, class, role and name.
int Names(HWND window)
{
    int found = 0;
    ForEachControl(window, [&](HWND control, IAccessible* object) {
        const Element self{object, CHILDID_SELF};
        const LONG role = Role(self);
        const std::string window_class = ClassOf(control);
        if (!IsFieldRole(role) && window_class != "Edit" && window_class != "ComboBox" && window_class != "Button")
            return;
        Print(std::to_string(GetDlgCtrlID(control)) + "\t" + window_class + "\t" + RoleText(role) + "\t" + Name(self));
        ++found;
    });
    return found > 0 ? 0 : 1;
}

// The first table in the window; its object is AddRef'd.
IAccessible* FindTable(HWND window)
{
    IAccessible* table = nullptr;
    ForEachControl(window, [&](HWND, IAccessible* object) {
        if (table == nullptr && Role(Element{object, CHILDID_SELF}) == ROLE_SYSTEM_TABLE) {
            table = object;
            table->AddRef();
        }
    });
    return table;
}

int Cells(HWND window, long most)
{
    IAccessible* table = FindTable(window);
    if (table == nullptr) {
        std::fprintf(stderr, "windows_probe: the window has no table\n");
        return 1;
    }
    LONG count = 0;
    table->get_accChildCount(&count);
    Print("table\t" + Name(Element{table, CHILDID_SELF}) + "\t" + std::to_string(count) + " cells");
    if (most <= 0) {
        table->Release();
        return 0;
    }
    std::vector<VARIANT> children(size_t(count > 0 ? count : 1));
    LONG obtained = 0;
    if (count > 0 && FAILED(AccessibleChildren(table, 0, count, children.data(), &obtained)))
        obtained = 0;
    for (LONG i = 0; i < obtained && i < most; ++i) {
        const VARIANT& child = children[size_t(i)];
        if (child.vt != VT_I4) {
            Print("(not a simple cell)");
            continue;
        }
        const Element cell{table, child.lVal};
        Print(Role(cell) == ROLE_SYSTEM_CELL ? Name(cell) : "(not a cell: " + RoleText(Role(cell)) + ")");
    }
    for (LONG i = 0; i < obtained; ++i)
        VariantClear(&children[size_t(i)]);
    table->Release();
    return obtained == count ? 0 : 1;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

int Focus(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || info.hwndFocus == nullptr) {
        std::fprintf(stderr, "windows_probe: no window of the program has the focus\n");
        return 1;
    }
    IAccessible* object = ClientObject(info.hwndFocus);
    if (object == nullptr)
        return 1;
    VARIANT focus;
    VariantInit(&focus);
    Element e{object, CHILDID_SELF};
    IAccessible* inner = nullptr;
    if (object->get_accFocus(&focus) == S_OK) {
        if (focus.vt == VT_I4) {
            e.child = focus.lVal;
        } else if (focus.vt == VT_DISPATCH && focus.pdispVal != nullptr &&
                   focus.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&inner)) == S_OK) {
            e.object = inner;
        }
    }
    VariantClear(&focus);
    std::string line = RoleText(Role(e)) + "\t" + Name(e);
    RECT rect{};
    RECT whole{};
    if (Location(e, rect)) {
        line += "\tat " + RectText(rect);
        // What a magnifier or a pointer there finds.
        VARIANT hit;
        VariantInit(&hit);
        const LONG cx = (rect.left + rect.right) / 2;
        const LONG cy = (rect.top + rect.bottom) / 2;
        if (e.object->accHitTest(cx, cy, &hit) == S_OK && hit.vt == VT_I4)
            line += "\thit " + Name(Element{e.object, hit.lVal});
        else
            line += "\thit nothing";
        VariantClear(&hit);
        if (Location(Element{e.object, CHILDID_SELF}, whole))
            line += Inside(rect, whole) ? "\tinside" : "\toutside " + RectText(whole);
    }
    Print(line);
    if (inner != nullptr)
        inner->Release();
    object->Release();
    return 0;
}

std::string watched_until;
bool watched_all = false;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object_id, LONG child_id, DWORD, DWORD)
{
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    if (AccessibleObjectFromEvent(window, DWORD(object_id), DWORD(child_id), &object, &child) != S_OK)
        return;
    const Element e{object, child.vt == VT_I4 ? child.lVal : CHILDID_SELF};
    const std::string what = RoleText(Role(e)) + "\t" + Name(e);
    Print(std::string(event == EVENT_OBJECT_FOCUS   ? "focus"
                      : event == EVENT_SYSTEM_ALERT ? "alert"
                                                    : "event") +
          "\t" + what);
    object->Release();
    if (what == watched_until) {
        watched_all = true;
        PostQuitMessage(0);
    }
}

int Watch(HWND window, int seconds, const char* until)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    watched_until = until;
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, OnWinEvent, process, 0, WINEVENT_OUTOFCONTEXT);
    HWINEVENTHOOK alerts =
        SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, OnWinEvent, process, 0, WINEVENT_OUTOFCONTEXT);
    if (hook == nullptr || alerts == nullptr) {
        std::fprintf(stderr, "windows_probe: cannot watch the window's events\n");
        return 1;
    }
    Print("ready");
    SetTimer(nullptr, 0, UINT(seconds) * 1000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER)
            break;
        DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    UnhookWinEvent(alerts);
    return watched_all ? 0 : 1;
}

// The alert shown in the window, and the controls inside it, as a reader
// walks them.
int Message(HWND window)
{
    int found = 0;
    ForEachControl(window, [&](HWND control, IAccessible* object) {
        const Element self{object, CHILDID_SELF};
        if (!IsWindowVisible(control) || Role(self) != ROLE_SYSTEM_ALERT)
            return;
        ++found;
        Print("alert\t" + Name(self));
        ForEachControl(control, [](HWND, IAccessible* part) {
            const Element e{part, CHILDID_SELF};
            Print(RoleText(Role(e)) + "\t" + Name(e));
        });
    });
    return found > 0 ? 0 : 1;
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetWindowAwarenessFunction = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
using GetAwarenessFunction = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);

int Layout(HWND window)
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    auto dpi_for_window =
        reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
    auto window_awareness = reinterpret_cast<GetWindowAwarenessFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
    auto awareness_of = reinterpret_cast<GetAwarenessFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    if (dpi_for_window != nullptr)
        Print("dpi\t" + std::to_string(dpi_for_window(window)));
    if (window_awareness != nullptr && awareness_of != nullptr) {
        static const char* const names[] = {"unaware", "system", "per-monitor"};
        const int awareness = awareness_of(window_awareness(window));
        Print(std::string("awareness\t") + (awareness >= 0 && awareness <= 2 ? names[awareness] : "unknown"));
    }
    RECT outer{};
    RECT client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    Print("window\t" + std::to_string(outer.right - outer.left) + "x" + std::to_string(outer.bottom - outer.top));
    Print("client\t" + std::to_string(client.right) + "x" + std::to_string(client.bottom));
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    EnumChildWindows(
        window,
        [](HWND child, LPARAM origin_param) -> BOOL {
            if (!IsWindowVisible(child))
                return TRUE;
            const POINT& at = *reinterpret_cast<const POINT*>(origin_param);
            RECT r{};
            GetWindowRect(child, &r);
            wchar_t name[128] = L"";
            GetClassNameW(child, name, 128);
            Print("child\t" + Utf8(name) + "\t" + std::to_string(GetDlgCtrlID(child)) + "\t" +
                  std::to_string(r.left - at.x) + "," + std::to_string(r.top - at.y) + "," +
                  std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&origin));
    return 0;
}

int Manifest(const char* exe)
{
    HMODULE module = LoadLibraryExW(Wide(exe).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) {
        std::fprintf(stderr, "windows_probe: cannot open %s\n", exe);
        return 1;
    }
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        std::fprintf(stderr, "windows_probe: %s has no manifest\n", exe);
        FreeLibrary(module);
        return 1;
    }
    std::fwrite(bytes, 1, SizeofResource(module, found), stdout);
    std::fflush(stdout);
    FreeLibrary(module);
    return 0;
}

int Usage()
{
    std::fprintf(
        stderr,
        "usage: windows_probe names|cells|focus|message|layout TITLE | cells TITLE MAX | watch TITLE SECONDS UNTIL"
        " | manifest EXE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    if (command == "manifest")
        return Manifest(argv[2]);
    // Coordinates in the screen's own pixels, whatever the program's scale.
    using SetAwarenessFunction = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    auto set_awareness = reinterpret_cast<SetAwarenessFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (set_awareness == nullptr || !set_awareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
        SetProcessDPIAware();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND window = FindTopWindow(argv[2]);
    int status = 1;
    if (window == nullptr)
        status = 1;
    else if (command == "names" && argc == 3)
        status = Names(window);
    else if (command == "cells" && (argc == 3 || argc == 4))
        status = Cells(window, argc == 4 ? std::atol(argv[3]) : 1000000L);
    else if (command == "focus" && argc == 3)
        status = Focus(window);
    else if (command == "watch" && argc == 5)
        status = Watch(window, std::atoi(argv[3]), argv[4]);
    else if (command == "message" && argc == 3)
        status = Message(window);
    else if (command == "layout" && argc == 3)
        status = Layout(window);
    else
        status = Usage();
    CoUninitialize();
    return status;
}
