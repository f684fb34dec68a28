// print2png: shows what a hardcopy file puts on paper. Renders an ESC/P or PCL printer stream (as
// the workbench saves it in vdx-print-NNN.prn) into a black-on-white PNG.
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/png_writer.h"
#include "print_render.h"

namespace {

constexpr const char* kUsage =
    "usage: print2png IN.prn OUT.png\n"
    "\n"
    "Renders the graphics of a printer stream into a black-on-white PNG:\n"
    "  ESC/P (dot matrix)  one pixel per dot column as sent and per pin row; text is left out\n"
    "  PCL (laser)         raster rows at 300 dots per inch (150 dpi rows drawn two dots square)\n";

constexpr std::streamsize kMaxStreamBytes = std::streamsize{256} << 20;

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
    std::ifstream file(in, std::ios::binary);
    if (!file) return failure("cannot read " + in);
    std::string stream(static_cast<std::size_t>(kMaxStreamBytes) + 1, '\0');
    file.read(stream.data(), kMaxStreamBytes + 1);
    if (file.bad()) return failure("cannot read " + in);
    if (file.gcount() > kMaxStreamBytes) return failure(in + " is larger than 256 MB");
    stream.resize(static_cast<std::size_t>(file.gcount()));

    vdx::PrintImage image;
    std::string error;
    if (!vdx::renderPrintStream(stream, image, &error)) return failure(in + ": " + error);
    const vdx::Status written = vdx::writeGreyPng(image.grey, image.width, image.height, out);
    if (!written) return failure(written.message());
    return 0;
}
