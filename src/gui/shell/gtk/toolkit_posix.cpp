#include "gui/shell/gtk/toolkit.hpp"
#include "host/shared_library_posix.hpp"

namespace qob::gui::gtk {
namespace {

/// GTK and GLib come with it.
constexpr char kLibrary[] = "libwebkit2gtk-4.1.so.0";

bool load_functions() {
  void* library = ::dlopen(kLibrary, RTLD_LAZY | RTLD_GLOBAL);
#define QOB_RESOLVE(name) &&resolve_function(library, #name, name)
  return library != nullptr QOB_TOOLKIT_FUNCTIONS(QOB_RESOLVE);
#undef QOB_RESOLVE
}

}  // namespace

Result<void> start_toolkit() {
  if (!load_functions()) {
    return fail("it needs GTK 3 and WebKitGTK 4.1, release 2.40 or later ({})", ::dlerror());
  }
  g_set_prgname("qob");
  // The library reads numbers and file names in the "C" locale on both faces.
  gtk_disable_setlocale();
  if (!gtk_init_check(nullptr, nullptr)) {
    return fail("there is no display");
  }
  return {};
}

void run_on_main_thread(std::function<void()> action) {
  using Action = std::function<void()>;
  const auto run_once = [](void* queued) -> gboolean {
    (*std::unique_ptr<Action>(static_cast<Action*>(queued)))();
    return G_SOURCE_REMOVE;
  };
  g_idle_add(run_once, new Action(std::move(action)));
}

Owned<GInputStream> stream_of(std::string_view bytes) {
  return Owned<GInputStream>(g_memory_input_stream_new_from_data(g_memdup2(bytes.data(), bytes.size()),
                                                                 static_cast<gssize>(bytes.size()), g_free));
}

}  // namespace qob::gui::gtk
