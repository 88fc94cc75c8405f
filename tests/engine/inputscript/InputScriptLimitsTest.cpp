// Numbers an input script may hold but the reader must refuse with a DataError (found by
// fuzz/fuzz_input_script): none may escape as a library exception or overflow a float.
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/input/InputScript.h"

using engine::DataError;
using engine::InputScript;

TEST(InputScript, OutOfRangeNumbersAreDataErrors) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {R"({"events":[{"t":2e3333,"click":{"x":1,"y":1}}]})", ""},
        {R"({"events":[{"t":1,"click":{"x":1e300,"y":1}}]})", "events[0].click.x"},
        {R"({"events":[{"t":1,"touch":{"id":0,"phase":"began","x":0,"y":-3e38}}]})", "events[0].touch.y"},
    };
    for (const auto& c : cases) {
        try {
            InputScript::Parse(c.text, "numbers.json");
            ADD_FAILURE() << c.text;
        } catch (const DataError& e) {
            EXPECT_EQ(e.field(), c.where) << e.what();
        }
    }
    EXPECT_FLOAT_EQ(InputScript::Parse(R"({"events":[{"t":1,"click":{"x":-5000,"y":1e6}}]})", "ok.json").events[0].position.y,
                    1e6f);
}
