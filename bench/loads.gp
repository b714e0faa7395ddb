# Click (or load_bytes) to page drawn against page size, the program beside the bare engine:
# medians with their min-max range, from bench/results/loads.dat, which bench-driver writes.
set terminal pngcairo size 900,600 font ",11"
set output "bench/results/loads.png"
set title "Time from click to page drawn, htmlmemo vs. bare WebKitGTK web view"
set xlabel "Page size (MB)"
set ylabel "Click to page drawn (s)"
set logscale xy
set format x "%g"
set format y "%g"
set grid
set key top left
plot "bench/results/loads.dat" using ($1*0.97):2:3:4 with yerrorlines lw 2 pt 7 \
       title "htmlmemo (click → drawn)", \
     "" using ($1*1.03):5:6:7 with yerrorlines lw 2 pt 5 \
       title "bare engine (load\\_bytes → drawn)"
