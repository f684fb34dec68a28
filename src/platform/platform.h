#pragma once
// The services the program needs of its machine: keyboard, time, sound and the screen's
// presentation. One backend draws a real window, the other runs headless on a virtual clock.
#include <memory>
#include <string>

#include "platform/file_io.h"
#include "platform/key_input.h"
#include "platform/printer_port.h"

namespace vdx {

// Thrown to end the program: a confirmed quit, a closed window, a finished key script.
struct ProgramExit {
    int status = 0;
};

class Platform {
  public:
    virtual ~Platform() = default;

    KeyInput& keys() { return keys_; }

    // Moves input that arrived since the last call into keys() and shows the raster when it
    // changed (at most once per display refresh). Never blocks.
    virtual void pumpEvents() = 0;
    // The program waits for input: show the raster and sleep until input arrives, a function
    // key becomes pending, or the clock reaches deadlineSeconds (negative: no deadline).
    virtual void idle(double deadlineSeconds) = 0;
    // Seconds on the platform's clock (real or virtual).
    virtual double now() const = 0;
    // A timed wait (messages held on screen); keystrokes are still gathered meanwhile.
    virtual void sleepFor(double seconds) = 0;
    virtual void beep() = 0;
    // Keyboard repeat code 0..31 (0 fastest, 30 per second; 31 slowest, 2 per second; delay 250 ms);
    // 32 leaves the repeat as it is.
    virtual void setKeyRepeat(int code) = 0;
    // The design file the window title names ("" for none).
    virtual void setTitle(const std::string& designName) { title_ = designName; }
    const std::string& title() const { return title_; }
    // Whether the design has changes not saved: then closing the window asks first (the window's
    // close button and Alt-F4 come as the key kScanCloseWindow) instead of ending the program.
    void setUnsavedChanges(bool unsaved) { unsaved_ = unsaved; }
    bool unsavedChanges() const { return unsaved_; }

    // Pumps and returns the oldest waiting key, or "".
    std::string pollKey() {
        pumpEvents();
        return keys_.poll();
    }
    // Pumps and tells whether a key is waiting, leaving it in keys(): a loop that checks for a key
    // at every step takes one (keys().poll()) only when there is one.
    bool keyWaiting() {
        pumpEvents();
        return !keys_.empty();
    }
    // Blocks (asleep) until a key arrives and returns it.
    std::string readKey() {
        for (;;) {
            std::string key = pollKey();
            if (!key.empty()) return key;
            idle(-1.0);
        }
    }

    // Where hardcopies go: by default files in the current folder.
    PrinterPort& printer() { return *printer_; }
    void setPrinter(std::unique_ptr<PrinterPort> port) {
        if (port) printer_ = std::move(port);
    }

    // Where files are written: the machine's file system unless a test puts another in.
    FileSystem& files() { return *files_; }
    void setFiles(FileSystem& files) { files_ = &files; }

  protected:
    KeyInput keys_;

  private:
    std::string title_;
    bool unsaved_ = false;
    std::unique_ptr<PrinterPort> printer_ = std::make_unique<FilePrinterPort>();
    FileSystem* files_ = &realFileSystem();
};

}  // namespace vdx
