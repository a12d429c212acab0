# The triangle scene drawn by gnuplot at 270 x 275: call with
#   gnuplot -e "term='png'; out='file.png'" triangle.gp   (or term='pngcairo')
set terminal term size 270,275
set output out
set margins 0, 0, 0, 0
set xrange [-40:70]
set yrange [-30:80]
unset border
set xzeroaxis linecolor rgb "red"
set yzeroaxis linecolor rgb "red"
set xtics axis -30, 10, 50 textcolor rgb "red" scale 0.5 format "%.0s"
set ytics axis -20, 10, 60 textcolor rgb "red" scale 0.5 format "%.0s"
set label "*10^1" at 55, -5 textcolor rgb "red"
set label "*10^1" at -10, 70 textcolor rgb "red"
set label "A" at -22, -16 textcolor rgb "blue" font ",14"
set label "B" at 10, 56 textcolor rgb "blue" font ",14"
set label "C" at 52, 25 textcolor rgb "blue" font ",14"
unset key
$triangle << EOD
-20 -10
10 50
50 25
-20 -10
EOD
plot $triangle with lines linecolor rgb "blue" linewidth 2
