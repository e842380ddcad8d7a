#!/usr/bin/env bash
# The browser test: builds the page (scripts/web --build-only), installs the
# pinned browser driver, and runs page_test.mjs against brassel-cli.
#   tests/web/page_test.sh BRASSEL_CLI
set -euo pipefail
cli="${1:?usage: page_test.sh BRASSEL_CLI}"
root="$(cd "$(dirname "$0")/../.." && pwd)"

"$root/scripts/web" --build-only >/dev/null
cd "$root/tests/web"
if [ ! -d node_modules/puppeteer-core ]; then
    npm ci --no-audit --no-fund >/dev/null
fi
exec node page_test.mjs "$root/build/web" "$cli" "$root"
