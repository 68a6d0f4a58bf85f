#include "sorpack/Client_utils.h"

#include "vcl/DB.h"

namespace sor {

void RequireField(vcl::TField* Field, bool Value) {
    if (Field) Field->SetRequired(Value);
}

}  // namespace sor
