/*
 * Lays out in memory the function tables through which the window and the WebView2 runtime call
 * each other; apart from compile-time checks there is nothing here that runs. An object of either
 * side is a struct whose one declared field points to its table, so `call` and `Com` in
 * objects.hpp work on all of them alike. Control starts at the exported creating function, whose
 * handler receives the environment; that makes a controller, again through a handler, and the
 * controller gives out the view. Settings, events and messages then go through the view, and a
 * request for a resource is answered with a response made by the environment.
 */
#pragma once

#include <windows.h>

#include <objidl.h>

#include <cstddef>

// The interfaces of the WebView2 runtime that the window uses, declared by hand: no kit for them exists here.
//
// Each interface is a pointer to a table of functions, in the order of the runtime's own table, and each function
// takes the interface first. Slots that the window never calls keep their place as `Unused`. A slot out of place
// crashes only on a real Windows, so every slot that is called, and the length of every table, is checked below.
namespace qob::gui::webview2 {

using Unused = void*;
using Token = INT64;

// The three slots that open every COM table. `Self` gives the first argument the type of the
// interface itself, so that a slot of one interface can't be called with an object of another.
template <class Self>
struct UnknownSlots {
  HRESULT(STDMETHODCALLTYPE* QueryInterface)(Self*, const IID&, void**);
  ULONG(STDMETHODCALLTYPE* AddRef)(Self*);
  ULONG(STDMETHODCALLTYPE* Release)(Self*);
};

/// A handler of the window's that the runtime calls: one method besides those of IUnknown.
template <class Self, class... Parameters>
struct HandlerSlots {
  // Being the first member, the three slots of IUnknown fill places 0 to 2 and `Invoke` falls on
  // 3. `HandlerObject` in objects.hpp takes the parameters of the handler's body from this very
  // template, so a handler's table has to be a `HandlerSlots` and not a struct of its own.
  UnknownSlots<Self> unknown;
  HRESULT(STDMETHODCALLTYPE* Invoke)(Self*, Parameters...);
};

// The id comes in as `__VA_ARGS__` because the preprocessor splits a braced list at its commas. A
// table type with commas in it would be split as well, which is why the handlers' tables have
// aliases. `slots` has to stay the first thing in the struct, since COM expects an object to begin
// with the pointer to its table, and the struct has to stay an aggregate without virtual
// functions, since `Object` fills it with `Interface{slots}`.
#define QOB_INTERFACE(Name, SlotList, ...) \
  struct Name {                            \
    using Slots = SlotList;                \
    static constexpr IID id = __VA_ARGS__; \
    const Slots* slots;                    \
  }

// The tables name their own interface and one another before these are defined. They hold them
// only as pointers, so a declaration is enough.
struct Environment;
struct Controller;
struct WebView;
struct Settings;
struct WebMessageReceivedArgs;
struct NavigationStartingArgs;
struct NewWindowRequestedArgs;
struct WebResourceRequestedArgs;
struct WebResourceRequest;
struct WebResourceResponse;
struct ResponseHeaders;

// Handlers that the window implements.

struct EnvironmentCompleted;
struct ControllerCompleted;
struct ScriptAdded;
struct WebMessageReceived;
struct NavigationStarting;
struct NewWindowRequested;
struct WebResourceRequested;

using EnvironmentCompletedSlots = HandlerSlots<EnvironmentCompleted, HRESULT, Environment*>;
using ControllerCompletedSlots = HandlerSlots<ControllerCompleted, HRESULT, Controller*>;
using ScriptAddedSlots = HandlerSlots<ScriptAdded, HRESULT, LPCWSTR>;
using WebMessageReceivedSlots = HandlerSlots<WebMessageReceived, WebView*, WebMessageReceivedArgs*>;
using NavigationStartingSlots = HandlerSlots<NavigationStarting, WebView*, NavigationStartingArgs*>;
using NewWindowRequestedSlots = HandlerSlots<NewWindowRequested, WebView*, NewWindowRequestedArgs*>;
using WebResourceRequestedSlots = HandlerSlots<WebResourceRequested, WebView*, WebResourceRequestedArgs*>;

// The id is what `Object::query_interface` compares with when the runtime asks for this interface;
// a wrong digit makes it answer E_NOINTERFACE. The HRESULT comes before the object and has to be
// looked at first. The object is only lent for the call, so a handler that keeps it needs a
// reference of its own, as `Com::borrowed` takes.
QOB_INTERFACE(EnvironmentCompleted, EnvironmentCompletedSlots,
              {0x4E8A3389, 0xC9D8, 0x4BD2, {0xB6, 0xB5, 0x12, 0x4F, 0xEE, 0x6C, 0xC1, 0x4D}});
QOB_INTERFACE(ControllerCompleted, ControllerCompletedSlots,
              {0x6C4819F3, 0xC9B7, 0x4260, {0x81, 0x27, 0xC9, 0xF5, 0xBD, 0xE7, 0xF6, 0x8C}});
// The text is the id that the runtime gives to the added script.
QOB_INTERFACE(ScriptAdded, ScriptAddedSlots,
              {0xB99369F3, 0x9B11, 0x47B5, {0xBC, 0x6F, 0x8E, 0x78, 0x95, 0xFC, 0xEA, 0x17}});
QOB_INTERFACE(WebMessageReceived, WebMessageReceivedSlots,
              {0x57213F19, 0x00E6, 0x49FA, {0x8E, 0x07, 0x89, 0x8E, 0xA0, 0x1E, 0xCB, 0xD2}});
// One handler type serves both the navigations of the page and those of its frames, as both events
// of the view take it.
QOB_INTERFACE(NavigationStarting, NavigationStartingSlots,
              {0x9ADBE429, 0xF36D, 0x432B, {0x9D, 0xDC, 0xF8, 0x88, 0x1F, 0xBD, 0x76, 0xE3}});
QOB_INTERFACE(NewWindowRequested, NewWindowRequestedSlots,
              {0xD4C185FE, 0xC81C, 0x4989, {0x97, 0xAF, 0x2D, 0x3F, 0xA7, 0xAB, 0x56, 0x51}});
QOB_INTERFACE(WebResourceRequested, WebResourceRequestedSlots,
              {0xAB00B74C, 0x15F1, 0x4646, {0x80, 0xE8, 0xE7, 0x63, 0x41, 0xD2, 0x5D, 0x71}});

// The options that the window hands to the runtime. The runtime reads them through the getters; the setters only
// hold their places.

struct EnvironmentOptions;
// The direction is reversed here: the runtime calls and our functions answer. Each slot therefore
// has its real type and needs a function behind it, as a null slot would crash when called.
// `kOptionSlots` names its fields in this order, which designated initializers demand.
struct EnvironmentOptionsSlots {
  UnknownSlots<EnvironmentOptions> unknown;
  // The caller frees the text that a getter hands over, so it has to come from CoTaskMemAlloc, as
  // `task_copy` makes it, or be null.
  HRESULT(STDMETHODCALLTYPE* get_AdditionalBrowserArguments)(EnvironmentOptions*, LPWSTR*);
  HRESULT(STDMETHODCALLTYPE* put_AdditionalBrowserArguments)(EnvironmentOptions*, LPCWSTR);
  HRESULT(STDMETHODCALLTYPE* get_Language)(EnvironmentOptions*, LPWSTR*);
  HRESULT(STDMETHODCALLTYPE* put_Language)(EnvironmentOptions*, LPCWSTR);
  // The one text option that gets a value: the answer is a fresh copy of `kOldestRuntime` at each
  // call.
  HRESULT(STDMETHODCALLTYPE* get_TargetCompatibleBrowserVersion)(EnvironmentOptions*, LPWSTR*);
  HRESULT(STDMETHODCALLTYPE* put_TargetCompatibleBrowserVersion)(EnvironmentOptions*, LPCWSTR);
  HRESULT(STDMETHODCALLTYPE* get_AllowSingleSignOnUsingOSPrimaryAccount)(EnvironmentOptions*, BOOL*);
  HRESULT(STDMETHODCALLTYPE* put_AllowSingleSignOnUsingOSPrimaryAccount)(EnvironmentOptions*, BOOL);
};
QOB_INTERFACE(EnvironmentOptions, EnvironmentOptionsSlots,
              {0x2FDE08A8, 0x1E9A, 0x4766, {0x8C, 0x05, 0x95, 0xA9, 0xCE, 0xB9, 0xD1, 0xC5}});

// What the runtime implements.

struct EnvironmentSlots {
  UnknownSlots<Environment> unknown;
  // Only starts the work. The returned HRESULT tells whether it could start; the controller, or
  // the reason for having none, comes later to the handler.
  HRESULT(STDMETHODCALLTYPE* CreateCoreWebView2Controller)(Environment*, HWND, ControllerCompleted*);
  // Takes the content, the status code, the reason phrase and the headers, in this order. The two
  // texts have the same type, so the compiler doesn't notice when they are swapped. The last
  // argument receives a new reference, which fits `Com::out`.
  HRESULT(STDMETHODCALLTYPE* CreateWebResourceResponse)
  (Environment*, IStream*, int, LPCWSTR, LPCWSTR, WebResourceResponse**);
  // An `Unused` slot is as wide as a function pointer but can't be called, so using one by mistake
  // fails to compile. To call it, give it its full type here and a `QOB_SLOT` line below.
  Unused get_BrowserVersionString;
  Unused add_NewBrowserVersionAvailable;
  Unused remove_NewBrowserVersionAvailable;
};
QOB_INTERFACE(Environment, EnvironmentSlots,
              {0xB96D755E, 0x0319, 0x4E92, {0xA2, 0x96, 0x23, 0x43, 0x6F, 0x46, 0xA1, 0xFC}});

// Passed by value to the runtime, so the underlying type is fixed to the 32-bit int that it
// expects.
enum MoveFocusReason : int { kProgrammatic = 0 };

struct ControllerSlots {
  UnknownSlots<Controller> unknown;
  Unused get_IsVisible;
  HRESULT(STDMETHODCALLTYPE* put_IsVisible)(Controller*, BOOL);
  Unused get_Bounds;
  // The rectangle goes by value and is measured in the coordinates of the parent window's client
  // area.
  HRESULT(STDMETHODCALLTYPE* put_Bounds)(Controller*, RECT);
  Unused get_ZoomFactor;
  Unused put_ZoomFactor;
  Unused add_ZoomFactorChanged;
  Unused remove_ZoomFactorChanged;
  Unused SetBoundsAndZoomFactor;
  HRESULT(STDMETHODCALLTYPE* MoveFocus)(Controller*, MoveFocusReason);
  Unused add_MoveFocusRequested;
  Unused remove_MoveFocusRequested;
  Unused add_GotFocus;
  Unused remove_GotFocus;
  Unused add_LostFocus;
  Unused remove_LostFocus;
  Unused add_AcceleratorKeyPressed;
  Unused remove_AcceleratorKeyPressed;
  Unused get_ParentWindow;
  Unused put_ParentWindow;
  // The runtime isn't told by Windows when the parent window moves. Without this call, things that
  // it places on the screen by itself can appear where the window used to be.
  HRESULT(STDMETHODCALLTYPE* NotifyParentWindowPositionChanged)(Controller*);
  // Takes no reference away: a `Com` that holds the controller still releases it afterwards.
  HRESULT(STDMETHODCALLTYPE* Close)(Controller*);
  HRESULT(STDMETHODCALLTYPE* get_CoreWebView2)(Controller*, WebView**);
};
QOB_INTERFACE(Controller, ControllerSlots,
              {0x4D00C0D1, 0x9434, 0x4EB6, {0x80, 0x78, 0x86, 0x97, 0xA5, 0x60, 0x33, 0x4F}});

enum ResourceContext : int { kAllResources = 0 };

// A published COM interface never changes, so this table doesn't grow with newer runtimes: what
// they add comes in other interfaces with ids of their own.
struct WebViewSlots {
  UnknownSlots<WebView> unknown;
  HRESULT(STDMETHODCALLTYPE* get_Settings)(WebView*, Settings**);
  Unused get_Source;
  HRESULT(STDMETHODCALLTYPE* Navigate)(WebView*, LPCWSTR);
  Unused NavigateToString;
  // The runtime takes its own reference to the handler, so the caller may drop its `Com` after the
  // call. The token received is what the matching remove function would want.
  HRESULT(STDMETHODCALLTYPE* add_NavigationStarting)(WebView*, NavigationStarting*, Token*);
  Unused remove_NavigationStarting;
  Unused add_ContentLoading;
  Unused remove_ContentLoading;
  Unused add_SourceChanged;
  Unused remove_SourceChanged;
  Unused add_HistoryChanged;
  Unused remove_HistoryChanged;
  Unused add_NavigationCompleted;
  Unused remove_NavigationCompleted;
  HRESULT(STDMETHODCALLTYPE* add_FrameNavigationStarting)(WebView*, NavigationStarting*, Token*);
  Unused remove_FrameNavigationStarting;
  Unused add_FrameNavigationCompleted;
  Unused remove_FrameNavigationCompleted;
  Unused add_ScriptDialogOpening;
  Unused remove_ScriptDialogOpening;
  Unused add_PermissionRequested;
  Unused remove_PermissionRequested;
  Unused add_ProcessFailed;
  Unused remove_ProcessFailed;
  // Asynchronous: a document created before `ScriptAdded` reports success may go without the
  // script. Once added, it runs in each new document ahead of the page's own scripts.
  HRESULT(STDMETHODCALLTYPE* AddScriptToExecuteOnDocumentCreated)(WebView*, LPCWSTR, ScriptAdded*);
  Unused RemoveScriptToExecuteOnDocumentCreated;
  Unused ExecuteScript;
  Unused CapturePreview;
  Unused Reload;
  Unused PostWebMessageAsJson;
  // From the window to the page, where the text arrives as a string and not as parsed JSON. The
  // next slot is the way back.
  HRESULT(STDMETHODCALLTYPE* PostWebMessageAsString)(WebView*, LPCWSTR);
  HRESULT(STDMETHODCALLTYPE* add_WebMessageReceived)(WebView*, WebMessageReceived*, Token*);
  Unused remove_WebMessageReceived;
  Unused CallDevToolsProtocolMethod;
  Unused get_BrowserProcessId;
  Unused get_CanGoBack;
  Unused get_CanGoForward;
  Unused GoBack;
  Unused GoForward;
  Unused GetDevToolsProtocolEventReceiver;
  Unused Stop;
  HRESULT(STDMETHODCALLTYPE* add_NewWindowRequested)(WebView*, NewWindowRequested*, Token*);
  Unused remove_NewWindowRequested;
  Unused add_DocumentTitleChanged;
  Unused remove_DocumentTitleChanged;
  Unused get_DocumentTitle;
  Unused AddHostObjectToScript;
  Unused RemoveHostObjectFromScript;
  Unused OpenDevToolsWindow;
  Unused add_ContainsFullScreenElementChanged;
  Unused remove_ContainsFullScreenElementChanged;
  Unused get_ContainsFullScreenElement;
  HRESULT(STDMETHODCALLTYPE* add_WebResourceRequested)(WebView*, WebResourceRequested*, Token*);
  Unused remove_WebResourceRequested;
  // `add_WebResourceRequested` alone brings no calls: the event is raised only for addresses that
  // match a filter added here.
  HRESULT(STDMETHODCALLTYPE* AddWebResourceRequestedFilter)(WebView*, LPCWSTR, ResourceContext);
  Unused RemoveWebResourceRequestedFilter;
  Unused add_WindowCloseRequested;
  Unused remove_WindowCloseRequested;
};
QOB_INTERFACE(WebView, WebViewSlots, {0x76ECEACB, 0x0462, 0x4D94, {0xAC, 0x83, 0x42, 0x3A, 0x67, 0x93, 0x77, 0x5E}});

// Nine settings, each a getter followed by its setter. Counting settings from 0, the setter of
// number n stands at 4 + 2n: web messages are number 1 and so at 6, the zoom control is number 7
// and so at 18.
struct SettingsSlots {
  UnknownSlots<Settings> unknown;
  Unused get_IsScriptEnabled;
  Unused put_IsScriptEnabled;
  Unused get_IsWebMessageEnabled;
  // Messages from the page reach the handler only while this is on. A changed setting takes effect
  // with the next navigation.
  HRESULT(STDMETHODCALLTYPE* put_IsWebMessageEnabled)(Settings*, BOOL);
  Unused get_AreDefaultScriptDialogsEnabled;
  Unused put_AreDefaultScriptDialogsEnabled;
  Unused get_IsStatusBarEnabled;
  HRESULT(STDMETHODCALLTYPE* put_IsStatusBarEnabled)(Settings*, BOOL);
  Unused get_AreDevToolsEnabled;
  HRESULT(STDMETHODCALLTYPE* put_AreDevToolsEnabled)(Settings*, BOOL);
  Unused get_AreDefaultContextMenusEnabled;
  Unused put_AreDefaultContextMenusEnabled;
  Unused get_AreHostObjectsAllowed;
  Unused put_AreHostObjectsAllowed;
  Unused get_IsZoomControlEnabled;
  HRESULT(STDMETHODCALLTYPE* put_IsZoomControlEnabled)(Settings*, BOOL);
  Unused get_IsBuiltInErrorPageEnabled;
  Unused put_IsBuiltInErrorPageEnabled;
};
QOB_INTERFACE(Settings, SettingsSlots, {0xE562E4F0, 0xD7FA, 0x43AC, {0x8D, 0x71, 0xC0, 0x51, 0x50, 0x49, 0x9F, 0x00}});

struct WebMessageReceivedArgsSlots {
  UnknownSlots<WebMessageReceivedArgs> unknown;
  // The address of the document that sent the message, by which a handler can tell the embedded
  // page from another. `TaskText` frees the text.
  HRESULT(STDMETHODCALLTYPE* get_Source)(WebMessageReceivedArgs*, LPWSTR*);
  Unused get_WebMessageAsJson;
  // Fails when the page posted something other than a string, so the result has to be checked
  // before the text is used.
  HRESULT(STDMETHODCALLTYPE* TryGetWebMessageAsString)(WebMessageReceivedArgs*, LPWSTR*);
};
QOB_INTERFACE(WebMessageReceivedArgs, WebMessageReceivedArgsSlots,
              {0x0F99A40C, 0xE962, 0x4207, {0x9E, 0x92, 0xE3, 0xD5, 0x42, 0xEF, 0xF8, 0x49}});

struct NavigationStartingArgsSlots {
  UnknownSlots<NavigationStartingArgs> unknown;
  HRESULT(STDMETHODCALLTYPE* get_Uri)(NavigationStartingArgs*, LPWSTR*);
  Unused get_IsUserInitiated;
  Unused get_IsRedirected;
  Unused get_RequestHeaders;
  Unused get_Cancel;
  // Has an effect only while the handler runs, as the runtime reads the answer when the handler
  // returns.
  HRESULT(STDMETHODCALLTYPE* put_Cancel)(NavigationStartingArgs*, BOOL);
  Unused get_NavigationId;
};
QOB_INTERFACE(NavigationStartingArgs, NavigationStartingArgsSlots,
              {0x5B495469, 0xE119, 0x438A, {0x9B, 0x18, 0x76, 0x04, 0xF2, 0x5F, 0x2E, 0x49}});

struct NewWindowRequestedArgsSlots {
  UnknownSlots<NewWindowRequestedArgs> unknown;
  HRESULT(STDMETHODCALLTYPE* get_Uri)(NewWindowRequestedArgs*, LPWSTR*);
  // Here the setters come before the getters.
  Unused put_NewWindow;
  Unused get_NewWindow;
  // TRUE keeps the runtime from opening a window of its own. In the usual order of getter and
  // setter this would be slot 7; there TRUE would go to `get_Handled` as the address 1 to write
  // to.
  HRESULT(STDMETHODCALLTYPE* put_Handled)(NewWindowRequestedArgs*, BOOL);
  Unused get_Handled;
  Unused get_IsUserInitiated;
  Unused GetDeferral;
  Unused get_WindowFeatures;
};
QOB_INTERFACE(NewWindowRequestedArgs, NewWindowRequestedArgsSlots,
              {0x34ACB11C, 0xFC37, 0x4418, {0x91, 0x32, 0xF9, 0xC2, 0x1D, 0x1E, 0xAF, 0xB9}});

struct WebResourceRequestedArgsSlots {
  UnknownSlots<WebResourceRequestedArgs> unknown;
  HRESULT(STDMETHODCALLTYPE* get_Request)(WebResourceRequestedArgs*, WebResourceRequest**);
  Unused get_Response;
  // A request left without a response goes on to the network as usual. As `GetDeferral` isn't
  // callable here, the response has to be set before the handler returns.
  HRESULT(STDMETHODCALLTYPE* put_Response)(WebResourceRequestedArgs*, WebResourceResponse*);
  Unused GetDeferral;
  Unused get_ResourceContext;
};
QOB_INTERFACE(WebResourceRequestedArgs, WebResourceRequestedArgsSlots,
              {0x453E667F, 0x12C7, 0x49D4, {0xBE, 0x6D, 0xDD, 0xBE, 0x79, 0x56, 0xF5, 0x7A}});

struct WebResourceRequestSlots {
  UnknownSlots<WebResourceRequest> unknown;
  HRESULT(STDMETHODCALLTYPE* get_Uri)(WebResourceRequest*, LPWSTR*);
  Unused put_Uri;
  Unused get_Method;
  Unused put_Method;
  Unused get_Content;
  Unused put_Content;
  Unused get_Headers;
};
QOB_INTERFACE(WebResourceRequest, WebResourceRequestSlots,
              {0x97055CD4, 0x512C, 0x4264, {0x8B, 0x5F, 0xE3, 0xF4, 0x46, 0xCE, 0xA6, 0xA5}});

struct WebResourceResponseSlots {
  UnknownSlots<WebResourceResponse> unknown;
  HRESULT(STDMETHODCALLTYPE* get_Content)(WebResourceResponse*, IStream**);
  Unused put_Content;
  // The headers have no setter, so they break the pairs of getter and setter, and the status code
  // follows directly at 6. They are changed through the object that this getter hands over.
  HRESULT(STDMETHODCALLTYPE* get_Headers)(WebResourceResponse*, ResponseHeaders**);
  HRESULT(STDMETHODCALLTYPE* get_StatusCode)(WebResourceResponse*, int*);
  Unused put_StatusCode;
  Unused get_ReasonPhrase;
  Unused put_ReasonPhrase;
};
QOB_INTERFACE(WebResourceResponse, WebResourceResponseSlots,
              {0xAAFCC94F, 0xFA27, 0x48FD, {0x97, 0xDF, 0x83, 0x0E, 0xF7, 0x5A, 0xAE, 0xC9}});

struct ResponseHeadersSlots {
  UnknownSlots<ResponseHeaders> unknown;
  // Takes the name first and then the value.
  HRESULT(STDMETHODCALLTYPE* AppendHeader)(ResponseHeaders*, LPCWSTR, LPCWSTR);
  Unused Contains;
  HRESULT(STDMETHODCALLTYPE* GetHeader)(ResponseHeaders*, LPCWSTR, LPWSTR*);
  Unused GetHeaders;
  Unused GetIterator;
};
QOB_INTERFACE(ResponseHeaders, ResponseHeadersSlots,
              {0x03C5FF5A, 0x9B45, 0x4A88, {0x88, 0x1C, 0x89, 0xA9, 0xF3, 0x28, 0x61, 0x9C}});

#undef QOB_INTERFACE

/// The one function that the runtime's library exports for a host without Microsoft's loader.
using CreateEnvironment = HRESULT(STDAPICALLTYPE*)(BOOL check_running_instance, int runtime_type,
                                                   LPCWSTR user_data_folder, IUnknown* options,
                                                   EnvironmentCompleted* on_created);
// A narrow text, as GetProcAddress takes no wide names. `load_library` casts the address it finds
// to `CreateEnvironment`, so no compiler compares that signature with the function in the library.
inline constexpr char kCreateEnvironment[] = "CreateWebViewEnvironmentWithOptionsInternal";

// Each table against the list of the runtime's slots: its length, and the place of every slot that is called.

#define QOB_SLOT(Slots, name, number) static_assert(offsetof(Slots, name) == (number) * sizeof(void*), #name)
// With pointers of 8 bytes, the view's 61 slots have to make 488 bytes. The length catches a slot
// lost or added behind the last one that is called. Neither check sees two `Unused` slots swapped
// or a wrong list of parameters.
#define QOB_SLOTS(Slots, count) static_assert(sizeof(Slots) == (count) * sizeof(void*), #Slots)

// One interface stands for all, since `Self` changes only the types of the pointers and not their
// places.
QOB_SLOT(UnknownSlots<Environment>, QueryInterface, 0);
QOB_SLOT(UnknownSlots<Environment>, AddRef, 1);
QOB_SLOT(UnknownSlots<Environment>, Release, 2);
// Every handler has the same shape.
QOB_SLOTS(EnvironmentCompletedSlots, 4);
QOB_SLOT(EnvironmentCompletedSlots, Invoke, 3);

// Three slots of IUnknown and a getter and a setter for each of four options: 3 + 4 * 2 = 11.
QOB_SLOTS(EnvironmentOptionsSlots, 11);
QOB_SLOT(EnvironmentOptionsSlots, get_AdditionalBrowserArguments, 3);
QOB_SLOT(EnvironmentOptionsSlots, get_Language, 5);
QOB_SLOT(EnvironmentOptionsSlots, get_TargetCompatibleBrowserVersion, 7);
QOB_SLOT(EnvironmentOptionsSlots, put_TargetCompatibleBrowserVersion, 8);
QOB_SLOT(EnvironmentOptionsSlots, get_AllowSingleSignOnUsingOSPrimaryAccount, 9);

QOB_SLOTS(EnvironmentSlots, 8);
QOB_SLOT(EnvironmentSlots, CreateCoreWebView2Controller, 3);
QOB_SLOT(EnvironmentSlots, CreateWebResourceResponse, 4);

QOB_SLOTS(ControllerSlots, 26);
QOB_SLOT(ControllerSlots, put_IsVisible, 4);
QOB_SLOT(ControllerSlots, put_Bounds, 6);
QOB_SLOT(ControllerSlots, MoveFocus, 12);
QOB_SLOT(ControllerSlots, NotifyParentWindowPositionChanged, 23);
QOB_SLOT(ControllerSlots, Close, 24);
QOB_SLOT(ControllerSlots, get_CoreWebView2, 25);

// If one `Unused` were lost between the slots 34 and 44, `add_NewWindowRequested` would land on 43
// and the length would be 60, so both checks would stop the build.
QOB_SLOTS(WebViewSlots, 61);
QOB_SLOT(WebViewSlots, get_Settings, 3);
QOB_SLOT(WebViewSlots, Navigate, 5);
QOB_SLOT(WebViewSlots, add_NavigationStarting, 7);
QOB_SLOT(WebViewSlots, add_FrameNavigationStarting, 17);
QOB_SLOT(WebViewSlots, AddScriptToExecuteOnDocumentCreated, 27);
QOB_SLOT(WebViewSlots, PostWebMessageAsString, 33);
QOB_SLOT(WebViewSlots, add_WebMessageReceived, 34);
QOB_SLOT(WebViewSlots, add_NewWindowRequested, 44);
QOB_SLOT(WebViewSlots, add_WebResourceRequested, 55);
// The last slot of the view that is called; the three behind it are covered by the length alone.
QOB_SLOT(WebViewSlots, AddWebResourceRequestedFilter, 57);

QOB_SLOTS(SettingsSlots, 21);
QOB_SLOT(SettingsSlots, put_IsWebMessageEnabled, 6);
QOB_SLOT(SettingsSlots, put_IsStatusBarEnabled, 10);
QOB_SLOT(SettingsSlots, put_AreDevToolsEnabled, 12);
QOB_SLOT(SettingsSlots, put_IsZoomControlEnabled, 18);

QOB_SLOTS(WebMessageReceivedArgsSlots, 6);
QOB_SLOT(WebMessageReceivedArgsSlots, get_Source, 3);
QOB_SLOT(WebMessageReceivedArgsSlots, TryGetWebMessageAsString, 5);

QOB_SLOTS(NavigationStartingArgsSlots, 10);
QOB_SLOT(NavigationStartingArgsSlots, get_Uri, 3);
QOB_SLOT(NavigationStartingArgsSlots, put_Cancel, 8);

QOB_SLOTS(NewWindowRequestedArgsSlots, 11);
QOB_SLOT(NewWindowRequestedArgsSlots, get_Uri, 3);
// Guards the unusual order of this table: with getter and setter exchanged, the offset would be 7
// while the length stayed 11.
QOB_SLOT(NewWindowRequestedArgsSlots, put_Handled, 6);

QOB_SLOTS(WebResourceRequestedArgsSlots, 8);
QOB_SLOT(WebResourceRequestedArgsSlots, get_Request, 3);
QOB_SLOT(WebResourceRequestedArgsSlots, put_Response, 5);

QOB_SLOTS(WebResourceRequestSlots, 10);
QOB_SLOT(WebResourceRequestSlots, get_Uri, 3);

QOB_SLOTS(WebResourceResponseSlots, 10);
QOB_SLOT(WebResourceResponseSlots, get_Content, 3);
QOB_SLOT(WebResourceResponseSlots, get_Headers, 5);
QOB_SLOT(WebResourceResponseSlots, get_StatusCode, 6);

QOB_SLOTS(ResponseHeadersSlots, 8);
QOB_SLOT(ResponseHeadersSlots, AppendHeader, 3);
// The two called slots of this table have one unused between them, so exchanging `Contains` and
// `GetHeader` shows up here and not in the length.
QOB_SLOT(ResponseHeadersSlots, GetHeader, 5);

#undef QOB_SLOT
#undef QOB_SLOTS

}  // namespace qob::gui::webview2
