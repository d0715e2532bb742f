/*
 * Renders text to a sound file through COM speech objects on Windows, and elsewhere just reports
 * that it cannot. The steps run in a chain that shares one failure string: a step runs only while
 * that string is empty, so the first error is the one reported. Clean-up follows whether or not a
 * step failed, and the call blocks until speaking has ended.
 */
#include "platform/system_voice.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: sapi.h relies on its types.
#include <sapi.h>
#ifdef _MSC_VER
#pragma comment(lib, "sapi.lib")
#pragma comment(lib, "ole32.lib")
#endif
#endif

namespace qirvano::platform {

#ifdef _WIN32

namespace {

QString hresult_text(const char* what, HRESULT hr) {
    // The cast to unsigned matters because failing codes are negative as HRESULT. E_FAIL, for one,
    // shows as 0x80004005, zero-padded to eight digits.
    return QStringLiteral("%1 (HRESULT 0x%2)")
        .arg(QLatin1String(what))
        .arg(static_cast<quint32>(hr), 8, 16, QLatin1Char('0'));
}

// The stream format id of a WAVEFORMATEX stream, spelled out so no helper header is needed.
const GUID WAVE_FORMAT_EX_ID = {
    0xC31ADBAE, 0x527F, 0x4FF5, {0xA2, 0x30, 0xF6, 0x2B, 0xB6, 0x1F, 0xF7, 0x0C}};

template <typename T>
void release(T*& p) {
    // Clearing the caller's pointer keeps a second call harmless, and null is accepted for objects
    // that were never created.
    if (p) p->Release();
    p = nullptr;
}

}  // namespace

bool system_speech_to_file(const QString& text, const QString& path, QString* error) {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // S_FALSE, given when the thread already had COM initialised, counts as success and needs its
    // own CoUninitialize. A failure, such as a thread already in another apartment mode, must not
    // be balanced.
    const bool must_uninit = SUCCEEDED(init);
    ISpVoice* voice = nullptr;
    ISpStream* stream = nullptr;
    QString failure;
    HRESULT hr = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                  reinterpret_cast<void**>(&voice));
    if (FAILED(hr)) failure = hresult_text("no SAPI voice", hr);
    if (failure.isEmpty()) {
        hr = CoCreateInstance(CLSID_SpStream, nullptr, CLSCTX_ALL, IID_ISpStream,
                              reinterpret_cast<void**>(&stream));
        if (FAILED(hr)) failure = hresult_text("no SAPI stream", hr);
    }
    if (failure.isEmpty()) {
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 1;
        format.nSamplesPerSec = 22050;
        format.wBitsPerSample = 16;
        format.nBlockAlign = 2;
        // Bytes per second is the sample rate times the block size: 22050 * 2 = 44100 for 16-bit
        // mono.
        format.nAvgBytesPerSec = 22050 * 2;
        const std::wstring file = path.toStdWString();
        hr = stream->BindToFile(file.c_str(), SPFM_CREATE_ALWAYS, &WAVE_FORMAT_EX_ID, &format, 0);
        if (FAILED(hr)) failure = hresult_text("cannot open the output file", hr);
    }
    if (failure.isEmpty()) {
        hr = voice->SetOutput(stream, TRUE);
        if (FAILED(hr)) failure = hresult_text("cannot set the output", hr);
    }
    if (failure.isEmpty()) {
        const std::wstring words = text.toStdWString();
        // SPF_IS_NOT_XML: the sentence is read as plain text, never as SAPI markup.
        hr = voice->Speak(words.c_str(), SPF_DEFAULT | SPF_IS_NOT_XML, nullptr);
        if (SUCCEEDED(hr)) hr = voice->WaitUntilDone(INFINITE);
        if (FAILED(hr)) failure = hresult_text("speaking failed", hr);
    }
    // Closing completes the file before the caller looks at it. Both objects must be released
    // before CoUninitialize, which ends COM on this thread.
    if (stream) stream->Close();
    release(stream);
    release(voice);
    if (must_uninit) CoUninitialize();
    if (!failure.isEmpty() && error) *error = failure;
    return failure.isEmpty();
}

#else

bool system_speech_to_file(const QString&, const QString&, QString* error) {
    if (error)
        *error = QStringLiteral("no system speech synthesiser writes files on this platform");
    return false;
}

#endif

}  // namespace qirvano::platform
