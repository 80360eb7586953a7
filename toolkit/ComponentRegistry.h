#pragma once
// The component kinds a window description may name, and how each is made.
#include "FormDescription.h"

#include <memory>

class TComponent;
class TForm;

// A new component of the node's kind, inside the form; nullptr for an unknown kind. Raises
// skrivia::text::Error when the kind cannot sit inside that parent.
std::unique_ptr<TComponent> createComponent(const ComponentDescription& node, TForm& form,
                                            TComponent& parent);
