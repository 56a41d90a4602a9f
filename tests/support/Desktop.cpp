/*
 * Works real windows through the system's own input and reads back what they show. Mouse and key
 * events go through SendInput without naming a window, so cursor and focus decide who gets them.
 * PumpMessages then handles what has arrived for the calling thread. WindowPixels copies the
 * client area once and answers from that copy.
 */
#include "tests/support/Desktop.h"

#include "core/module/KvSharedTools.h"
#include "core/platform/IKvWindowServices.h"

namespace {

// Indexed by Button, so the rows must keep its order: Button::Right is 2 and picks the last one.
constexpr struct {
    DWORD down;
    DWORD up;
} kButtonEvents[] = {
    {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP},
    {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP},
    {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP},
};

void SendMouse(DWORD event) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = event;
    SendInput(1, &input, sizeof input);
}

void SendKey(WORD key, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

}  // namespace

void PumpMessages() {
    IKvWindowProcService* pump = KvGetService(&IKvTools::GetWindowServices, true)->GetWindowProcService(true);
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
        pump->ProcessMessage(&message);
}

void MoveCursor(POINT point) {
    SetCursorPos(point.x, point.y);
}

void ParkCursor() {
    MoveCursor({GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
}

void PressButton(Button button) {
    SendMouse(kButtonEvents[static_cast<int>(button)].down);
}

void ReleaseButton(Button button) {
    SendMouse(kButtonEvents[static_cast<int>(button)].up);
}

void Click(POINT point, Button button) {
    // Button events carry no position, so the cursor has to be in place first.
    MoveCursor(point);
    PressButton(button);
    ReleaseButton(button);
}

void TypeKey(WORD key, WORD modifier) {
    if (modifier)
        SendKey(modifier, 0);
    SendKey(key, 0);
    SendKey(key, KEYEVENTF_KEYUP);
    if (modifier)
        SendKey(modifier, KEYEVENTF_KEYUP);
}

POINT ScreenPoint(HWND window, POINT clientPoint) {
    ClientToScreen(window, &clientPoint);
    return clientPoint;
}

WindowPixels::WindowPixels(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    size_ = {client.right, client.bottom};
    pixels_.resize(static_cast<size_t>(size_.cx) * size_.cy);

    const HDC source = GetDC(window);
    const HDC target = CreateCompatibleDC(source);
    const HBITMAP bitmap = CreateCompatibleBitmap(source, size_.cx, size_.cy);
    SelectObject(target, bitmap);
    BitBlt(target, 0, 0, size_.cx, size_.cy, source, 0, 0, SRCCOPY);
    // GetDIBits needs a bitmap that is not selected into a DC, so the DC goes first.
    DeleteDC(target);

    BITMAPINFO topDown{};
    // The negative height asks for the top row first, as At indexes it: with a width of 100, (5,
    // 2) is pixel 205.
    topDown.bmiHeader = {sizeof(BITMAPINFOHEADER), size_.cx, -size_.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    GetDIBits(source, bitmap, 0, size_.cy, pixels_.data(), &topDown, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    ReleaseDC(window, source);
    // The DIB holds 0x00RRGGBB but a COLORREF is 0x00BBGGRR, so GetBValue reads red here:
    // 0x00FF0000 becomes 0x000000FF.
    for (DWORD& pixel : pixels_)
        pixel = RGB(GetBValue(pixel), GetGValue(pixel), GetRValue(pixel));
}

COLORREF WindowPixels::At(POINT point) const {
    const RECT client = {0, 0, size_.cx, size_.cy};
    return PtInRect(&client, point) ? pixels_[static_cast<size_t>(point.y) * size_.cx + point.x] : CLR_INVALID;
}
