#pragma once

// What a screen reader is told beyond Qt's own defaults: the launcher's window is a frame
// named by its caption, busy while a wait runs; a link is a link, pressed as it is clicked.
namespace platform::qt {

// Once per process, before the first window shows; later calls do nothing.
void InstallAccessibility();

// Marks every launcher window busy or no longer busy, and tells the screen reader so.
void SetWindowsBusy(bool busy);

} // namespace platform::qt
