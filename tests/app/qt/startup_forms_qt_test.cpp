// The splash, the about box and the embedded fonts on the offscreen platform.
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>

#include "app/qt/about_form.h"
#include "app/qt/font_registrar.h"
#include "app/qt/intro_form.h"
#include "display/display_properties.h"
#include "foundation/files/resource_file.h"
#include "foundation/settings/fast_ini.h"
#include "support/oracle.h"

namespace orbel::test {
namespace {

TEST(StartupFormsQt, EmbeddedFontsStandInForTheFamiliesTheFormsName) {
  SetFontRegistrar(QtFontRegistrar());
  int checked = 0;
  for (const char* resource : {"Tahoma", "Lucon", kNarrowFontResource}) {
    SCOPED_TRACE(resource);
    if (!TResourceFile(resource).Exists()) continue;  // the build found no file for it
    RegisterResourceFont(resource);
    const QString wanted = QString::fromStdString(FontFamilyOfResource(resource));
    const QString got = QFontInfo(QFont(wanted)).family();
    const QStringList stand = QFont::substitutes(wanted);
    EXPECT_TRUE(got.compare(wanted, Qt::CaseInsensitive) == 0 || stand.contains(got, Qt::CaseInsensitive))
        << got.toStdString() << " for " << stand.join(",").toStdString();
    ++checked;
  }
  SetFontRegistrar(nullptr);
  ORBEL_REQUIRE_ORACLE(checked != 0, "no font was embedded in this build");
  EXPECT_EQ(FontFamilyOfResource("lucon"), "Lucida Console");
  EXPECT_EQ(FontFamilyOfResource("Other"), "Other");
}

TEST(StartupFormsQt, TheSplashShowsTheLogoWithItsLinesWhereTheMainWindowWillBe) {
  const std::string logo = SaveIntroLogo();
  ASSERT_FALSE(logo.empty());
  EXPECT_EQ(std::filesystem::path(logo).filename(), "Logo.png");
  const QImage picture(QString::fromStdString(logo));
  ASSERT_FALSE(picture.isNull());

  TIntroForm form(QString::fromStdString(logo), IntroTexts{"PXI9 Network Analyzer", "Software Version 1.2"});
  ASSERT_TRUE(form.Loaded());
  EXPECT_EQ(form.windowTitle(), "Intro");
  EXPECT_EQ(form.lbModel().text(), "PXI9 Network Analyzer");
  EXPECT_EQ(form.lbVersion().text(), "Software Version 1.2");
  EXPECT_EQ(form.lbModel().font().pixelSize(), 24);
  EXPECT_TRUE(form.lbModel().font().bold());
  EXPECT_EQ(form.lbVersion().font().pixelSize(), 15);
  EXPECT_EQ(form.lbModel().palette().color(QPalette::WindowText), QColor(0, 157, 79));
  EXPECT_EQ(form.width(), picture.width());
  EXPECT_EQ(form.height(), picture.height() + form.lbModel().sizeHint().height() + form.lbVersion().sizeHint().height());

  // Centred on the stored centre of the main window; without one, on the screen's middle.
  EXPECT_EQ(IntroCentreOnScreen(1000, 800).x, 500);
  EXPECT_EQ(IntroCentreOnScreen(1000, 800).y, 399);
  {
    TFastIni store(TDisplayProperties::InterfaceFilePath(true));
    store.WriteInteger("Main Window", "X", 300);
    store.WriteInteger("Main Window", "Y", 250);
    store.Save();
  }
  const IntroCentre centre = IntroCentreOnScreen(1000, 800);
  form.CentreAt(centre.x, centre.y);
  EXPECT_EQ(form.x(), 300 - form.width() / 2);
  EXPECT_EQ(form.y(), 250 - form.height() / 2);
  std::filesystem::remove(TDisplayProperties::InterfaceFilePath(false));

  // A picture that cannot be read: the splash is not to be shown.
  EXPECT_FALSE(TIntroForm("/nonexistent/Logo.png", {}).Loaded());
}

TEST(StartupFormsQt, TheAboutBoxFillsItsLinesWhenShownAndHidesTheCurrentWithoutAMonitor) {
  AboutFacts facts{"PXI9", true, 4321, 3, 41.5, false, 0.0, std::nullopt, 0};
  int made = 0;
  TAboutForm form([&] {
    ++made;
    return MakeAboutTexts(facts);
  });
  EXPECT_EQ(form.windowTitle(), "About");
  EXPECT_EQ(made, 0) << "texts are made when the box is shown";
  form.show();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(form.stStr(1).text(), "PXI9 Network Analyzer");
  EXPECT_EQ(form.stStr(2).text(), "Serial Number: 00004321");
  EXPECT_EQ(form.stStr(4).text(), "Hardware Revision: 3");
  EXPECT_TRUE(form.stStr(5).text().startsWith("Temperature: "));
  EXPECT_FALSE(form.stStr(6).isVisible());
  EXPECT_EQ(form.stStr(7).text(), "Last verification date: ");
  EXPECT_EQ(form.stStr(8).text(), "Next verification date: ");
  EXPECT_EQ(form.stWWW().text(), kMakerWebAddress);
  EXPECT_EQ(form.font().pixelSize(), 13);
  form.Button1().click();
  EXPECT_EQ(form.result(), QDialog::Accepted);

  facts.reportsCurrent = true;
  facts.supplyCurrent = 1.23456;
  form.show();  // shown again: made afresh
  EXPECT_EQ(made, 2);
  EXPECT_TRUE(form.stStr(6).isVisible());
  EXPECT_EQ(form.stStr(6).text(), "Current consumption: 1.23 A");
  form.hide();
  facts.connected = false;
  form.show();
  EXPECT_EQ(form.stStr(6).text(), "Current consumption: ");
  EXPECT_EQ(form.stStr(2).text(), "Serial Number: 00004321") << "the facts decide; the box only shows them";
}

}  // namespace
}  // namespace orbel::test
