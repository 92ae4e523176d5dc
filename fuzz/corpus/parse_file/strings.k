#include "lib/util.k"
message = "tab\there \"quoted\" \x41 \u00e9 \U0001F600"
other = 'single \'q\' \? \a\b\f\v\r\n'
raw = `back\`tick
spans lines`
shrug = a 🤷 b
