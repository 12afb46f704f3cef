// velorin-window-probe: what a top-level window of another process holds, for the Wine end-to-end
// test (scripts/test-windows.sh), which cannot see inside Wine's windows from the X side.
//
//   velorin-window-probe CLASS   prints the visible window of that class, then each child control:
//     window CLASS "TITLE" LEFT TOP WIDTH HEIGHT
//     control ID CLASS "TEXT" LEFT TOP WIDTH HEIGHT [entries="A|B|C" selected=N] [checked=0|1]
//   (screen coordinates; exit code 1 when no such window is shown).

#include <cstdio>
#include <string>

#include <windows.h>

namespace velorin {

namespace {

std::string text(HWND window) {
    char buffer[256] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

std::string className(HWND window) {
    char buffer[64] = {};
    GetClassNameA(window, buffer, sizeof buffer);
    return buffer;
}

void printPlace(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    std::printf(" %ld %ld %ld %ld", r.left, r.top, r.right - r.left, r.bottom - r.top);
}

BOOL CALLBACK printControl(HWND control, LPARAM) {
    const std::string kind = className(control);
    std::printf("control %d %s \"%s\"", GetDlgCtrlID(control), kind.c_str(), text(control).c_str());
    printPlace(control);
    if (lstrcmpiA(kind.c_str(), "ComboBox") == 0) {
        const int count = static_cast<int>(SendMessageA(control, CB_GETCOUNT, 0, 0));
        std::string entries;
        for (int i = 0; i < count; ++i) {
            // The wide form: across processes the narrow one comes back cut after one character.
            wchar_t wide[64] = {};
            SendMessageW(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(wide));
            char entry[64] = {};
            WideCharToMultiByte(CP_ACP, 0, wide, -1, entry, sizeof entry, nullptr, nullptr);
            entries += (i ? "|" : "") + std::string(entry);
        }
        std::printf(" entries=\"%s\" selected=%d", entries.c_str(),
                    static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0)));
    } else if ((GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX &&
               lstrcmpiA(kind.c_str(), "Button") == 0) {
        std::printf(" checked=%d", SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
    }
    std::printf("\n");
    return TRUE;
}

}  // namespace

}  // namespace velorin

using namespace velorin;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velorin-window-probe CLASS\n");
        return 2;
    }
    HWND window = FindWindowA(argv[1], nullptr);
    if (!window || !IsWindowVisible(window)) return 1;
    std::printf("window %s \"%s\"", className(window).c_str(), text(window).c_str());
    printPlace(window);
    std::printf("\n");
    EnumChildWindows(window, printControl, 0);
    return 0;
}
