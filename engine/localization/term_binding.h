#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/localization/localization.h"
#include "engine/scene/component.h"

namespace engine {

// Keeps one label's text the translation of a term, redrawn on every language change while bound.
class TermBinding {
public:
    using TextSink = std::function<void(const std::string& text)>;

    TermBinding(Localization& localization, TextSink sink);
    TermBinding(const TermBinding&) = delete;
    TermBinding& operator=(const TermBinding&) = delete;
    ~TermBinding() { Unbind(); }

    void SetSink(TextSink sink) { _sink = std::move(sink); }
    // Follows another service from now on (a scene built before the game's service was known).
    void SetLocalization(Localization& localization);
    void SetTerm(std::string term, std::vector<std::string> args = {});
    const std::string& Term() const { return _term; }
    // Follows language changes from now on and draws at once.
    void Bind();
    void Unbind() { _connection.Disconnect(); }
    bool IsBound() const { return _connection.Connected(); }
    void Refresh();

private:
    Localization* _localization;  // non-owning: a service that outlives its bindings
    TextSink _sink;
    std::string _term;
    std::vector<std::string> _args;
    Connection _connection;
};

// The per-component binding: bound while the component is enabled. The text goes to the sink
// that the label gives it.
class LocalizedText : public Component {
public:
    explicit LocalizedText(Localization& localization = Localization::Main())
        : _binding(localization, [this](const std::string& text) {
              _text = text;
              if (_sink) _sink(text);
          }) {}

    // Draws at once when bound.
    void SetSink(TermBinding::TextSink sink);
    void SetLocalization(Localization& localization) { _binding.SetLocalization(localization); }
    void SetTerm(std::string term, std::vector<std::string> args = {}) {
        _binding.SetTerm(std::move(term), std::move(args));
    }
    const std::string& Term() const { return _binding.Term(); }
    const std::string& Text() const { return _text; }

protected:
    void OnEnable() override { _binding.Bind(); }
    void OnDisable() override { _binding.Unbind(); }

private:
    TermBinding::TextSink _sink;
    std::string _text;
    TermBinding _binding;
};

}  // namespace engine
