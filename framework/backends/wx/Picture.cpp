/*
 * Saves a window as a PNG: a title bar drawn here, with the client area's pixels read back from
 * the screen below it. The title bar is drawn because the window manager's frame is not part of
 * the GTK window that is read. An empty result means success; otherwise the text says why there is
 * no picture.
 */
#include "framework/backends/wx/Picture.h"

#include <gtk/gtk.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "framework/backends/wx/Look.h"

namespace tavik::ui::wx {

// A character height of 17 gives 51 / 2 + 6 = 31 in whole numbers. Row y of the window is row y +
// 31 of the picture.
int PictureTitleHeight(wxTopLevelWindow& window) {
    return window.GetCharHeight() * 3 / 2 + 6;
}

std::optional<std::string> SavePicture(wxTopLevelWindow& window, const std::string& path) {
    GtkWidget* widget = window.GetHandle();
    // A change since the last frame may still wait for its layout.
    gtk_container_check_resize(GTK_CONTAINER(widget));
    const int width = gtk_widget_get_allocated_width(widget);
    const int height = gtk_widget_get_allocated_height(widget);
    // GTK reports 1 by 1 for a widget that has not been laid out yet.
    if (!window.IsShown() || width <= 1 || height <= 1) {
        return "the window is not on screen yet";
    }
    const int bar = PictureTitleHeight(window);
    wxBitmap picture(width, height + bar, 24);
    {
        // The inner block ends the DC's life before SaveFile, which needs the bitmap no longer
        // selected into it.
        wxMemoryDC dc(picture);
        dc.SetBackground(wxBrush(wxColour(0xe6, 0xe8, 0xec)));
        dc.Clear();
        const wxBitmap icon = ProgramIcon(16);
        dc.DrawBitmap(icon, 5, (bar - icon.GetHeight()) / 2, true);
        dc.SetFont(window.GetFont());
        dc.SetTextForeground(wxColour(0x20, 0x21, 0x24));
        const wxString title = window.GetTitle();
        dc.DrawText(title, 5 + icon.GetWidth() + 6, (bar - dc.GetTextExtent(title).y) / 2);

        // The client area as the screen shows it: a drawing of its own would differ
        // where GTK draws into windows of the widgets' own (a list's headings).
        gdk_display_sync(gtk_widget_get_display(widget));
        GdkPixbuf* screen =
            gdk_pixbuf_get_from_window(gtk_widget_get_window(widget), 0, 0, width, height);
        // Wx cleans up the DC and bitmap on this return, and there is no pixbuf to release.
        if (screen == nullptr) {
            return "the window is not on screen yet";
        }
        wxImage client(width, height);
        const int stride = gdk_pixbuf_get_rowstride(screen);
        const int channels = gdk_pixbuf_get_n_channels(screen);
        const guchar* pixels = gdk_pixbuf_get_pixels(screen);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Rows may be padded, so they are stepped by the stride. With 101 pixels of 3
                // bytes and a stride of 304, pixel (2, 1) starts at byte 310, not 309. A fourth
                // channel is skipped.
                const guchar* pixel = pixels + y * stride + x * channels;
                client.SetRGB(x, y, pixel[0], pixel[1], pixel[2]);
            }
        }
        g_object_unref(screen);
        dc.DrawBitmap(wxBitmap(client), 0, bar);
    }
    // Registered once per process; wxImage owns the handler from then on.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    if (!picture.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) {
        return "cannot write " + path;
    }
    return std::nullopt;
}

}  // namespace tavik::ui::wx
