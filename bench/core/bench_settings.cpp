// Settings load and save with the file work alone: the credential store is replaced by one
// in memory, since the system store's speed is not ours to measure.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "core/config.h"
#include "core/paths.h"
#include "platform/credential_store.h"

namespace {

class MemoryStore : public qirvano::platform::CredentialBackend {
public:
    qirvano::platform::CredentialResult read(const QString&) override {
        return {qirvano::platform::CredentialStatus::NotFound, {}, {}};
    }
    qirvano::platform::CredentialResult write(const QString&, const QString&) override {
        return {qirvano::platform::CredentialStatus::Ok, {}, {}};
    }
    qirvano::platform::CredentialResult remove(const QString&) override {
        return {qirvano::platform::CredentialStatus::NotFound, {}, {}};
    }
};

void BM_SettingsSave(benchmark::State& state) {
    qirvano::AppSettings s;
    for (auto _ : state) s.save();
}
BENCHMARK(BM_SettingsSave);

void BM_SettingsLoad(benchmark::State& state) {
    qirvano::AppSettings{}.save();
    for (auto _ : state) benchmark::DoNotOptimize(qirvano::AppSettings::load());
}
BENCHMARK(BM_SettingsLoad);

void BM_SettingsToJson(benchmark::State& state) {
    qirvano::AppSettings s;
    for (auto _ : state) benchmark::DoNotOptimize(s.to_json());
}
BENCHMARK(BM_SettingsToJson);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;  // never the user's own settings
    qputenv("LOCALAPPDATA", home.path().toUtf8());
    MemoryStore store;
    qirvano::platform::set_credential_store(&store);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
