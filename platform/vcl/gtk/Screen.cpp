// The desktop's resolution from the toolkit's settings, font aliases through fontconfig, and
// text measuring through Pango.
#include "vcl/gtk/Screen.h"
#include "glibptr/GLibPtr.h"
#include "kernel/CodePages.h"

#include <fontconfig/fontconfig.h>
#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Platform {

namespace {

int Round(double value) {
    return static_cast<int>(std::lround(value));
}

// Maps the component library's stock font onto DejaVu Sans, whose ascent plus descent at 11
// pixels is the 13 pixels layouts store as TextHeight at 96 pixels per inch.
constexpr const char* AliasConfig = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test name="family" qual="any"><string>MS Sans Serif</string></test>
    <edit name="family" mode="assign" binding="same"><string>DejaVu Sans</string></edit>
  </match>
</fontconfig>
)";

// Logical height of "0" at a pixel size, in Pango units, with metrics unhinted so that the
// result doesn't depend on the hinting settings of the display.
int LogicalHeightUnits(const AnsiString& fontName, int pixelSize) {
    const GObjectPtr<PangoContext> context(gdk_pango_context_get());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context.get(), options);
    cairo_font_options_destroy(options);

    const GLibPtr<PangoFontDescription, pango_font_description_free> description(
        pango_font_description_new());
    const std::string family = AnsiToUtf8(fontName);
    pango_font_description_set_family(description.get(), family.c_str());
    pango_font_description_set_absolute_size(description.get(), pixelSize * PANGO_SCALE);

    const GObjectPtr<PangoLayout> layout(pango_layout_new(context.get()));
    pango_layout_set_font_description(layout.get(), description.get());
    pango_layout_set_text(layout.get(), "0", 1);
    PangoRectangle logical{};
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return logical.height;
}

} // namespace

// The toolkit's gtk-xft-dpi: the Xft.dpi X resource, or Xft/DPI of the desktop's settings
// service, in the logical pixels the toolkit lays out in.
int ScreenPixelsPerInch() {
    constexpr int Unscaled = 96;
    GtkSettings* settings = gtk_settings_get_default();
    if (settings == nullptr) {
        return Unscaled;
    }
    // In 1024ths of a pixel per inch; -1 (or 0) when the desktop sets nothing.
    gint dpi = 0;
    g_object_get(settings, "gtk-xft-dpi", &dpi, nullptr);
    return dpi > 0 ? Round(dpi / 1024.0) : Unscaled;
}

void RegisterFontAliases() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    FcInit();
    FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(),
                                   reinterpret_cast<const FcChar8*>(AliasConfig), FcTrue);
    // A font map made before the alias existed has matched names already; let it start over.
    PangoFontMap* fontMap = pango_cairo_font_map_get_default();
    if (PANGO_IS_FC_FONT_MAP(fontMap)) {
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap));
    }
}

int PixelSizeOf(const FontRequest& font) {
    if (font.height < 0) {
        return -font.height;
    }
    // A cell height: the pixel size whose ascent plus descent comes nearest to it.
    const int reference = LogicalHeightUnits(font.name, 100);
    if (reference <= 0) {
        return font.height;
    }
    return std::clamp(Round(font.height * 100.0 * PANGO_SCALE / reference), 1,
                      LargestFontHeight);
}

int TextHeightOf(const FontRequest& font) {
    return PANGO_PIXELS(LogicalHeightUnits(font.name, PixelSizeOf(font)));
}

} // namespace Platform
