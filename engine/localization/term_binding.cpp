/*
 * Keeps a label's text equal to a translated term: a subscription to the service's LanguageChanged
 * event pushes each new translation into a sink.
 */
#include "engine/localization/term_binding.h"

namespace engine {

TermBinding::TermBinding(Localization& localization, TextSink sink)
    : _localization(&localization), _sink(std::move(sink)) {}

void TermBinding::SetLocalization(Localization& localization) {
    if (&localization == _localization) return;
    const bool bound = IsBound();
    // The subscription belongs to the old service, so it ends before the pointer changes and is
    // made again on the new one.
    Unbind();
    _localization = &localization;
    if (bound) Bind();
}

void TermBinding::SetTerm(std::string term, std::vector<std::string> args) {
    _term = std::move(term);
    _args = std::move(args);
    if (IsBound()) Refresh();
}

void TermBinding::Bind() {
    if (!IsBound()) _connection = _localization->LanguageChanged.Subscribe([this](const std::string&) { Refresh(); });
    Refresh();
}

void TermBinding::Refresh() {
    if (!_sink) return;
    _sink(_localization->Translate(_term, _args));
}

void LocalizedText::SetSink(TermBinding::TextSink sink) {
    _sink = std::move(sink);
    if (_binding.IsBound()) _binding.Refresh();
}

}  // namespace engine
