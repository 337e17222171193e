// The opening sequence, step by step: files, pages, signature, slides, panel, subtitle, key.
#include "screens/intro.h"

#include <utility>

#include "screens/intro_file.h"
#include "screens/intro_steps.h"
#include "ui/graph.h"
#include "ui/input.h"

namespace screens {
namespace {

constexpr char kSignatureFile[] = "potpis.avd";
constexpr char kColourPictureFile[] = "pic1.avd";
constexpr char kMonoPictureFile[] = "pic1herc.avd";

void SetBackgrounds(bool mono) {
  int background = mono ? 0 : 7;
  ui::SetActivePage(0);
  ui::SetBkColor(background);
  ui::SetActivePage(1);
  ui::SetBkColor(background);
  ui::SetActivePage(0);
  ui::SetVisualPage(0);
}

}  // namespace

void RunIntro(bool mono) {
  // The picture file is opened first: without it the program stops before anything is drawn.
  IntroFile pictures = OpenIntroFile(mono ? kMonoPictureFile : kColourPictureFile);
  IntroFile points = OpenIntroFile(kSignatureFile);
  SetBackgrounds(mono);

  ui::SetColor(IntroPenColour(mono));
  ui::SetLineStyle(ui::kSolidLn, 0, ui::kThickWidth);
  ReplaySignature(points, true);
  // The same signature again on the hidden page: the file is closed and opened again, and the
  // replay does not wait.
  points = IntroFile{};
  points = OpenIntroFile(kSignatureFile);
  ui::SetActivePage(1);
  ReplaySignature(points, false);
  points = IntroFile{};
  ui::SetActivePage(0);

  if (!ui::KeyPressedNow()) {
    SlidePictures(std::move(pictures), mono);
  }
  if (!ui::KeyPressedNow()) {
    DrawPanel(mono);
  }
  FlashSubtitle(mono);
  ui::ReadKey();
}

}  // namespace screens
