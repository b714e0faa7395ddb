// Joining a thread to COM and OLE, and creating objects by class id.
#pragma once

#include "com/Unknown.h"

#include <functional>

constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
constexpr DWORD COINIT_MULTITHREADED = 0x0;

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER;

// Each thread joins as a single-threaded apartment. The first join answers S_OK, later ones
// S_FALSE; every successful call is balanced by one leave, and the last leave ends the join.
HRESULT WINAPI OleInitialize(LPVOID reserved);
void WINAPI OleUninitialize();
HRESULT WINAPI CoInitialize(LPVOID reserved);
HRESULT WINAPI CoInitializeEx(LPVOID reserved, DWORD coInit);
void WINAPI CoUninitialize();

// Fails with CO_E_NOTINITIALIZED on a thread that has not joined, with REGDB_E_CLASSNOTREG for
// a class nobody registered or that COM_UNREGISTERED_CLASSES names, and with
// CLASS_E_NOAGGREGATION when asked to aggregate.
HRESULT WINAPI CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID riid,
                                LPVOID* object);

namespace Platform {

// Creates an object of a class and answers the interface asked for, as CoCreateInstance does
// once it has found the class.
using ClassFactory = std::function<HRESULT(REFIID riid, void** object)>;

// The platform's class registry: what CoCreateInstance finds by class id.
void RegisterComClass(REFCLSID clsid, ClassFactory factory);
void UnregisterComClass(REFCLSID clsid);

// True while the calling thread has joined COM.
bool IsComJoined();

// Environment variables read by this piece:
//   COM_UNREGISTERED_CLASSES  class ids, in registry form, separated by commas, semicolons or
//                             spaces, that count as not registered on this system; "*" for all.
//   COM_TRACE_FILE            a file to which each join and leave of a thread is appended,
//                             with the number of COM objects alive at that moment.
inline constexpr const char* UnregisteredClassesVariable = "COM_UNREGISTERED_CLASSES";
inline constexpr const char* TraceFileVariable = "COM_TRACE_FILE";

} // namespace Platform
