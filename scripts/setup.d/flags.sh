#!/usr/bin/env bash
# Country flags: PNG renders from the npm package svg-country-flags, one file per lower-case
# two-letter code (assets/flags/de.png, ...). Fetched rather than committed; quick when present.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

package="svg-country-flags"
version="1.2.10"
size="png250px"  # 250 px wide: sharp on the flag material, small enough for list icons
target="$root/assets/flags"
stamp="$target/.$package-$version-$size"

if [ -f "$stamp" ] && [ -f "$target/us.png" ]; then
  exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "setup: fetching $package@$version flags into assets/flags"
tarball="$(cd "$work" && npm pack --silent --ignore-scripts "$package@$version")"
tar -xzf "$work/$tarball" -C "$work" "package/$size"

count="$(find "$work/package/$size" -maxdepth 1 -name '*.png' | wc -l)"
if [ "$count" -lt 249 ]; then
  echo "setup: $package@$version has only $count flags in $size" >&2
  exit 1
fi

# Swap the whole folder at once, so an interrupted run never leaves half a set behind.
mkdir -p "$root/assets"
staged="$root/assets/.flags-staged"
rm -rf "$staged"
mv "$work/package/$size" "$staged"
touch "$staged/.$package-$version-$size"
rm -rf "$target"
mv "$staged" "$target"
