#include "ui/binding.h"

#include <QWidget>

namespace rt593 {

struct Binding::Impl {
    BindingHost host;
    AppState& state;
    BindingPrompt prompt;
    FeatureFills fills;
};

Binding::Binding(const BindingHost& host, AppState& state, QObject* parent)
    : QObject(parent), d(new Impl{host, state, {}, {}})
{
}

Binding::~Binding() = default;

void Binding::build() {}
void Binding::read_CapLen() {}
void Binding::init_ctl() { emit refilled(); }
void Binding::set_frame() {}
void Binding::relayout_capcodes() {}
void Binding::measure_capcodes() {}
QWidget* Binding::control(const QString&) const { return nullptr; }
QList<QWidget*> Binding::controls() const { return {}; }
QWidget* Binding::frame(const QString&) const { return nullptr; }
void Binding::set_prompt(BindingPrompt prompt) { d->prompt = std::move(prompt); }
FeatureFills& Binding::feature_fills() { return d->fills; }
void Binding::chkCtl_changed(int) {}
void Binding::cboCtl_changed(int) {}
int Binding::handler_runs(const QString&) const { return 0; }

}  // namespace rt593
