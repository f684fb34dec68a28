// print2png: shows what a hardcopy file puts on paper. Renders an ESC/P or PCL printer stream (as
// the workbench saves it in vdx-print-NNN.prn) into a black-on-white PNG.
#include <cstdio>
#include <string>

#include "platform/escape.h"
#include "platform/file_io.h"
#include "platform/png_writer.h"
#include "print_render.h"

namespace {

constexpr const char* kUsage =
    "usage: print2png IN.prn OUT.png\n"
    "\n"
    "Renders the graphics of a printer stream into a black-on-white PNG:\n"
    "  ESC/P (dot matrix)  one pixel per dot column as sent and per pin row; text is left out\n"
    "  PCL (laser)         raster rows at 300 dots per inch (150 dpi rows drawn two dots square)\n"
    "A picture larger than an A3 page at 600 dpi (7016 x 9921 dots) is refused.\n";

constexpr std::size_t kMaxStreamBytes = std::size_t{64} << 20;

int failure(const std::string& message) {
    std::fprintf(stderr, "print2png: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string in = argv[1], out = argv[2];
    const std::string inName = vdx::terminalSafe(in);
    // Read as long as it is: the largest page in any of the two languages is far below the limit.
    const vdx::FileRead read = vdx::readRegularFile(in, kMaxStreamBytes);
    if (read.status == vdx::ReadStatus::tooLarge)
        return failure(inName + " is larger than " + std::to_string(kMaxStreamBytes >> 20) + " MiB");
    if (read.status != vdx::ReadStatus::ok) return failure("cannot read " + inName);
    const std::string& stream = read.bytes;

    const vdx::Result<vdx::PrintImage> image = vdx::renderPrintStream(stream);
    if (!image) return failure(inName + ": " + image.message());
    const vdx::Status written = vdx::writeGreyPng(image->grey, image->width, image->height, out);
    if (!written) return failure(written.message());
    return 0;
}
