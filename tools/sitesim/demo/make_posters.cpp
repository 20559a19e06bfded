// Draws one small invented poster (a sky gradient, a sun or moon, a ridge of hills or towers and
// a dark title band) and writes it as a JPEG file. The demo scenario serves these as the sites'
// movie pictures; the seed picks the colours and the shapes, so one seed always gives the same
// bytes on every machine.
//
// Built by make-assets.py --posters, or by hand:
//   g++ -std=c++20 -O2 -Wall -Wextra -Werror make_posters.cpp -lturbojpeg -o make_posters
// Usage: make_posters OUT.jpg SEED
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 112;
constexpr int kHeight = 150;
constexpr int kQuality = 82;

struct Rgb {
  double r, g, b;
};

// A tiny generator of our own: std::uniform_*_distribution may differ between libraries, and
// the committed pictures should not change when someone regenerates them elsewhere.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  double Unit() { return (Next() % 10000) / 10000.0; }
  double Between(double low, double high) { return low + (high - low) * Unit(); }

 private:
  std::uint32_t state_;
};

class Canvas {
 public:
  Canvas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight * 3, 0) {}

  // coverage 0..1 mixes the colour over what is there, which softens the edges of the shapes.
  void Blend(int x, int y, const Rgb& c, double coverage) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || coverage <= 0) return;
    coverage = std::min(coverage, 1.0);
    unsigned char* p = &pixels_[(static_cast<std::size_t>(y) * kWidth + x) * 3];
    const double mixed[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
      const double value = p[i] * (1 - coverage) + mixed[i] * coverage;
      p[i] = static_cast<unsigned char>(std::clamp(value, 0.0, 255.0));
    }
  }
  void FillRect(int x0, int y0, int x1, int y1, const Rgb& c, double coverage = 1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Blend(x, y, c, coverage);
  }
  const std::vector<unsigned char>& Pixels() const { return pixels_; }

 private:
  std::vector<unsigned char> pixels_;
};

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb RandomColour(Dice& dice, double low, double high) {
  return {dice.Between(low, high), dice.Between(low, high), dice.Between(low, high)};
}

void DrawSky(Canvas& canvas, Dice& dice) {
  const Rgb top = RandomColour(dice, 10, 120);
  const Rgb bottom = RandomColour(dice, 120, 250);
  for (int y = 0; y < kHeight; ++y)
    canvas.FillRect(0, y, kWidth, y + 1, Mix(top, bottom, y / double(kHeight)));
}

void DrawDisc(Canvas& canvas, Dice& dice) {
  const double cx = dice.Between(25, 87);
  const double cy = dice.Between(28, 62);
  const double radius = dice.Between(12, 26);
  const Rgb colour = RandomColour(dice, 190, 255);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double distance = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      canvas.Blend(x, y, colour, radius + 0.5 - distance);
    }
}

// Either rolling hills (a sum of two waves) or a row of towers, in a dark colour.
void DrawRidge(Canvas& canvas, Dice& dice) {
  const Rgb colour = RandomColour(dice, 5, 60);
  const bool towers = dice.Next() % 2 == 0;
  const double base = dice.Between(88, 104);
  const double wave1 = dice.Between(0.04, 0.09), wave2 = dice.Between(0.11, 0.2);
  const double phase = dice.Between(0, 6.28);
  int towerTop = 0, towerEnd = 0;
  for (int x = 0; x < kWidth; ++x) {
    double top = base + 9 * std::sin(x * wave1 + phase) + 4 * std::sin(x * wave2);
    if (towers) {
      if (x >= towerEnd) {
        towerEnd = x + 5 + static_cast<int>(dice.Next() % 9);
        towerTop = static_cast<int>(base - dice.Between(4, 34));
      }
      top = towerTop;
    }
    for (int y = static_cast<int>(top); y < kHeight; ++y) canvas.Blend(x, y, colour, y - top + 1);
  }
}

// Bars of "lettering" stand in for a title, since the picture must not carry any real text.
void DrawTitleBand(Canvas& canvas, Dice& dice) {
  canvas.FillRect(0, 118, kWidth, kHeight, {12, 12, 16}, 0.85);
  const Rgb ink = RandomColour(dice, 200, 255);
  int x = 10;
  while (x < 100) {
    const int letter = 3 + static_cast<int>(dice.Next() % 5);
    canvas.FillRect(x, 124, std::min(x + letter, 102), 133, ink);
    x += letter + 2 + static_cast<int>(dice.Next() % 2) * 3;
  }
  canvas.FillRect(30, 138, 82, 141, ink, 0.6);
  canvas.FillRect(34, 6, 78, 9, ink, 0.5);
}

bool WriteJpeg(const Canvas& canvas, const std::string& file) {
  tjhandle compressor = tjInitCompress();
  if (compressor == nullptr) return false;
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const bool ok = tjCompress2(compressor, canvas.Pixels().data(), kWidth, 0, kHeight, TJPF_RGB,
                              &jpeg, &size, TJSAMP_420, kQuality, TJFLAG_ACCURATEDCT) == 0;
  bool written = false;
  if (ok) {
    if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
      written = std::fwrite(jpeg, 1, size, out) == size;
      written = std::fclose(out) == 0 && written;
    }
  } else {
    std::fprintf(stderr, "make_posters: %s\n", tjGetErrorStr2(compressor));
  }
  tjFree(jpeg);
  tjDestroy(compressor);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_posters OUT.jpg SEED\n");
    return 2;
  }
  Dice dice(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
  Canvas canvas;
  DrawSky(canvas, dice);
  DrawDisc(canvas, dice);
  DrawRidge(canvas, dice);
  DrawTitleBand(canvas, dice);
  if (!WriteJpeg(canvas, argv[1])) {
    std::fprintf(stderr, "make_posters: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
